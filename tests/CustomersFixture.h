// A small level scene built in code for the customer and level suites: the screen controller,
// one restaurant with its order choices and one level, the customers' sound channel, a camera,
// the in-play diamond icon, timer text and progress bar, a few order points and customer
// figures. The managers sit on an inactive object, so only the customers and their two
// managers tick; the test sets the screen state itself.
#pragma once

#include "audio/SoundsManager.h"
#include "customers/Customer.h"
#include "customers/CustomersManager.h"
#include "customers/LevelsManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "save/GlobalInfo.h"
#include "screens/CameraManager.h"
#include "screens/UIManager.h"

#include <algorithm>
#include <string>
#include <vector>

using CS = Customer::EnumCustomerStates;

// An ingredient of an order choice: kind, must-have, slot number, and an optional picture.
inline Ingredient Ing(EnumIngredients kind, bool mustHave = false, int id = 0,
                      GameObject* picture = nullptr) {
    Ingredient i;
    i.m_Ingredient = kind;
    i.m_MustToHave = mustHave;
    i.m_ID = id;
    i.m_ImgFoodItem = picture;
    return i;
}

inline FoodItem Food(EnumFoodItems name, const std::vector<Ingredient>& ingredients) {
    FoodItem f;
    f.m_Name = name;
    f.m_Ingredients.assign(ingredients.begin(), ingredients.end());
    return f;
}

inline FoodContainer Dish(EnumFoodItems name, const std::vector<EnumIngredients>& kinds,
                          GameObject* image = nullptr) {
    FoodContainer d;
    d.m_FoodItem.m_Name = name;
    for (EnumIngredients k : kinds) d.m_FoodItem.m_Ingredients.push_back(Ing(k));
    d.m_ContainerImage = image;
    return d;
}

struct LevelScene {
    static constexpr int kSlots = 3;

    Engine engine;
    UIManager* ui = nullptr;
    ResturantManager* rm = nullptr;
    Restaurant* restaurant = nullptr;
    SoundsManager* sounds = nullptr;
    CameraManager* cameras = nullptr;
    CustomersManager* cm = nullptr;
    LevelsManager* lm = nullptr;
    GameObject* camera = nullptr;
    GameObject* diamondIcon = nullptr;
    GameObject* progressBar = nullptr;
    GameObject* timerText = nullptr;
    GameObject* customersRoot = nullptr;
    GameObject* dishImage = nullptr;

    explicit LevelScene(int figures = 3, int points = 3) {
        GlobalInfo::ResetToInitial();
        Scene& s = engine.scene();

        camera = s.CreateObject("Main Camera");
        camera->camera = std::make_unique<Camera>();

        GameObject* managers = s.CreateObject("Managers");
        managers->SetActive(false);
        ui = managers->AddComponent<UIManager>();
        rm = managers->AddComponent<ResturantManager>();
        cameras = managers->AddComponent<CameraManager>();
        cameras->m_MainCamera = camera;
        sounds = managers->AddComponent<SoundsManager>();
        sounds->m_Sounds = {{EnumSounds::ORDER_CART_OPEN, "order_cart_open"},
                            {EnumSounds::CUSTOMER_SERVED, "customer_served"}};
        sounds->m_SoundSourceCustomers =
            s.CreateObject("CustomersChannel", managers)->AddComponent<AudioChannel>();

        GameObject* restaurantObj = s.CreateObject("Restaurant");
        restaurantObj->SetActive(false);
        restaurant = restaurantObj->AddComponent<Restaurant>();
        restaurant->m_Levels.resize(1);
        restaurant->m_SelectedLevel = &restaurant->m_Levels[0];
        rm->m_Resturants = {restaurant};
        rm->m_selectedRestaurant = restaurant;
        Level& l = level();
        l.m_TotalNumberofCustomersToCome = 0; // nobody comes unless a test says so
        l.m_MaxNumberOfCustomersAtATime = points;
        l.m_MaxNumberOfItemsPerCustomer = 1;
        l.m_TimeGapBetweenCustomerGeneration = 3;
        l.m_CustomersToServed = 5;
        l.m_LevelTask = enumLevelTask::DontBurn;

        dishImage = s.CreateObject("Dish");
        dishImage->localPosition = {2, -4, 0};

        GameObject* canvas = s.CreateObject("Canvas");
        canvas->isUI = true;
        GameObject* hud = s.CreateObject("Hud", canvas);
        hud->isUI = true;
        diamondIcon = s.CreateObject("DiamondIcon", hud);
        diamondIcon->isUI = true;
        diamondIcon->localPosition = {-500, 450, 0};
        diamondIcon->sprite = std::make_unique<Sprite>();
        diamondIcon->sprite->picture = "kitchen/diamond";
        progressBar = s.CreateObject("Progress", hud);
        progressBar->isUI = true;
        progressBar->localScale = {0, 1, 1};
        timerText = s.CreateObject("Timer", hud);
        timerText->isUI = true;
        timerText->text = std::make_unique<UIText>();
        ui->m_ImgDiamondGameplay = diamondIcon;
        ui->m_ImgCustomerProgressBarGamePlay = progressBar;
        ui->m_TxtTimerGamePlay = timerText;

        customersRoot = s.CreateObject("Customers");
        cm = customersRoot->AddComponent<CustomersManager>();
        lm = customersRoot->AddComponent<LevelsManager>();
        for (int i = 0; i < points; ++i) {
            customerPositions p;
            p.m_StartPos = {-14, 1.3f, 0};
            p.m_OrderPos = {-6.0f + 6.0f * static_cast<float>(i), 1.3f, 0};
            p.m_IsVacant = true;
            cm->m_CustomersOrderPoints.push_back(p);
        }
        for (int i = 0; i < figures; ++i)
            cm->m_Customers.push_back(MakeFigure("Customer" + std::to_string(i)));

        // One still frame outside play runs the start steps (the carts close), then the
        // figures go back to the pool, hidden.
        s.AwakeNew();
        engine.Step(0);
        for (Customer* c : cm->m_Customers) c->gameObject()->SetActive(false);
        ui->m_SelectedMenu = EnumMenus::GamePlay;
        // Calls made by a test between frames behave as if made by a tap during a frame.
        engine.deltaTime = 1.0f / 60;
    }

    Level& level() { return restaurant->m_Levels[0]; }
    Customer* figure(int i) { return cm->m_Customers[static_cast<size_t>(i)]; }

    // A figure like the shipped ones: body with its animation states, the order cart with its
    // slots, diamond badge and patience bar.
    Customer* MakeFigure(const std::string& name) {
        Scene& s = engine.scene();
        GameObject* root = s.CreateObject(name, customersRoot);
        root->localPosition = {-14, 1.3f, 0};
        auto* c = root->AddComponent<Customer>();
        c->m_WalkSpeed = 0.5f;

        GameObject* body = s.CreateObject("Body", root);
        body->sprite = std::make_unique<Sprite>();
        body->animator = std::make_unique<Animator>();
        for (const char* state : {"Walk", "Idle", "Sad", "Angry", "Happy"})
            body->animator->states[state].frames = {std::string("customers/") + state};
        c->m_Animator = body;

        GameObject* cart = s.CreateObject("Cart", root);
        cart->localPosition = {0, 2.4f, 0};
        cart->sprite = std::make_unique<Sprite>();
        cart->sprite->sortingOrder = 20;
        for (int k = 0; k < kSlots; ++k) {
            GameObject* slot = s.CreateObject("Slot" + std::to_string(k), cart);
            slot->localPosition = {-0.9f + 0.9f * static_cast<float>(k), 0.1f, 0};
            slot->localScale = {0.5f, 0.5f, 1};
        }
        GameObject* badge = s.CreateObject("Diamond", cart);
        badge->localPosition = {-1.3f, 0.7f, 0};
        badge->sprite = std::make_unique<Sprite>();
        GameObject* bar = s.CreateObject("Bar", cart);
        bar->sprite = std::make_unique<Sprite>();
        c->m_OrderCartObj = cart;
        c->m_ImgDiamondOrderCart = badge;
        c->m_ImgTimer = bar;
        c->m_ImgTimerSprite = bar;
        return c;
    }

    // A picture template for ingredients, kept under an inactive holder as content does.
    GameObject* Picture(const std::string& name) {
        Scene& s = engine.scene();
        GameObject* holder = s.Find("Templates");
        if (!holder) {
            holder = s.CreateObject("Templates");
            holder->SetActive(false);
        }
        GameObject* p = s.CreateObject(name, holder);
        p->sprite = std::make_unique<Sprite>();
        p->sprite->picture = "kitchen/" + name;
        return p;
    }

    void Step(float dt = 1.0f / 60) { engine.Step(dt); }
    void Run(float seconds, float dt = 1.0f / 60) {
        for (int n = static_cast<int>(seconds / dt + 0.5f); n > 0; --n) engine.Step(dt);
    }

    // Puts a figure at order point `point` waiting in `state` with its order, as if it had
    // just arrived there (cart shown, bar full).
    Customer* Waiting(int i, CS state, float timer, const std::vector<FoodItem>& order, int point = 0) {
        Customer* c = figure(i);
        c->gameObject()->SetActive(true);
        c->m_OrderPointIndex = point;
        cm->m_CustomersOrderPoints[static_cast<size_t>(point)].m_IsVacant = false;
        cm->m_TotalActiveCustomers += 1;
        c->gameObject()->SetPosition(cm->m_CustomersOrderPoints[static_cast<size_t>(point)].m_OrderPos);
        c->m_Order = Order{};
        for (const FoodItem& f : order) {
            c->m_Order.m_FoodItems.push_back(f);
        }
        c->m_CustomerState = state;
        c->m_WaitingTimer = timer;
        c->m_OrderCartObj->SetActive(true);
        c->m_ImgDiamondOrderCart->SetActive(state == CS::WAITING_IDLE);
        return c;
    }

    std::string Animation(Customer* c) const { return c->m_Animator->animator->current; }

    int CountEvents(const std::string& text) const {
        const auto& lines = engine.events.lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
};
