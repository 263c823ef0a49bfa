/*
 * Turns the text of a plural rule into a tree of nodes and computes a form index from it for a
 * count. Parse cuts the count of forms and the expression out of the header, then Reader builds
 * the tree, one method per precedence level, with a null node meaning failure. Evaluate walks the
 * finished tree, and FormFor brings its result into the range of forms. The tree and the count of
 * forms are replaced together, after the whole header has been accepted.
 */
#include "platform/PluralRule.h"

#include <cctype>
#include <cstdlib>

// A node is a number, n, a unary not, a binary operator or a choice (c ? a : b).
struct PluralRule::Node {
    // The kind decides which members count: Number uses value, Not uses a, Binary uses op with a
    // and b, and Choice reads as a ? b : c. Number is the default, so Primary need not set it for
    // digits.
    enum Kind { Number, N, Not, Binary, Choice } kind = Number;
    unsigned long value = 0;
    std::string op;
    std::shared_ptr<const Node> a, b, c;
};

namespace {
using NodePtr = std::shared_ptr<const PluralRule::Node>;
using Node = PluralRule::Node;

// A recursive-descent reader of C's operators by precedence, bounded in depth so that a hostile
// header cannot exhaust the stack.
class Reader {
public:
    explicit Reader(const std::string& s) : s_(s) {}

    NodePtr Expression() {
        // Parentheses and both branches of a choice come back through here, so they count towards
        // the depth. A run of '!' recurses in Unary without being counted and is bounded by the
        // header length that Parse accepts.
        if (++depth_ > kMaxDepth) return Fail("nested too deeply");
        NodePtr e = Choice();
        --depth_;
        return e;
    }
    bool AtEnd() {
        Skip();
        return i_ >= s_.size() || s_[i_] == ';';
    }
    const std::string& problem() const { return problem_; }

private:
    static constexpr int kMaxDepth = 64;

    NodePtr Fail(const std::string& why) {
        // The first problem is the innermost one and is kept; callers further out fail too and
        // would otherwise replace it with a vaguer message.
        if (problem_.empty()) problem_ = why;
        return nullptr;
    }
    void Skip() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    bool Take(const char* op) {
        Skip();
        size_t k = 0;
        while (op[k] && i_ + k < s_.size() && s_[i_ + k] == op[k]) ++k;
        if (op[k]) return false;
        // "<" must not take the first half of "<=", nor "!" of "!=", nor "|" of "||".
        if (k == 1 && i_ + 1 < s_.size() && s_[i_ + 1] == '=' &&
            (op[0] == '<' || op[0] == '>' || op[0] == '!'))
            return false;
        i_ += k;
        return true;
    }
    static NodePtr Make(Node::Kind kind, const std::string& op, NodePtr a, NodePtr b = nullptr,
                        NodePtr c = nullptr) {
        auto n = std::make_shared<Node>();
        n->kind = kind, n->op = op, n->a = std::move(a), n->b = std::move(b), n->c = std::move(c);
        return n;
    }
    NodePtr Choice() {
        NodePtr cond = Or();
        if (!cond || !Take("?")) return cond;
        NodePtr yes = Expression();
        if (!yes || !Take(":")) return Fail("a choice without ':'");
        // Reading the last branch as a full expression makes choices group to the right: "n==1 ? 0
        // : n==2 ? 1 : 2" becomes n==1 ? 0 : (n==2 ? 1 : 2).
        NodePtr no = Expression();
        return no ? Make(Node::Choice, "?", cond, yes, no) : nullptr;
    }
    // One level of left-associative binary operators, over the next level.
    template <class Next>
    NodePtr Level(std::initializer_list<const char*> ops, Next next) {
        NodePtr left = (this->*next)();
        while (left) {
            const char* found = nullptr;
            for (const char* op : ops)
                if (Take(op)) {
                    found = op;
                    break;
                }
            if (!found) break;
            NodePtr right = (this->*next)();
            if (!right) return nullptr;
            // The tree so far becomes the left operand, so 7-2-1 is read as (7-2)-1, which is 4,
            // and not as 7-(2-1).
            left = Make(Node::Binary, found, left, right);
        }
        return left;
    }
    NodePtr Or() { return Level({"||"}, &Reader::And); }
    NodePtr And() { return Level({"&&"}, &Reader::Equality); }
    NodePtr Equality() { return Level({"==", "!="}, &Reader::Relation); }
    NodePtr Relation() { return Level({"<=", ">=", "<", ">"}, &Reader::Sum); }
    NodePtr Sum() { return Level({"+", "-"}, &Reader::Product); }
    NodePtr Product() { return Level({"*", "/", "%"}, &Reader::Unary); }
    NodePtr Unary() {
        if (Take("!")) {
            NodePtr a = Unary();
            return a ? Make(Node::Not, "!", a) : nullptr;
        }
        return Primary();
    }
    NodePtr Primary() {
        Skip();
        if (Take("(")) {
            NodePtr e = Expression();
            if (!e || !Take(")")) return Fail("a '(' without ')'");
            return e;
        }
        if (i_ < s_.size() && s_[i_] == 'n') {
            ++i_;
            return Make(Node::N, "n", nullptr);
        }
        if (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
            auto n = std::make_shared<Node>();
            // Reading stops once the value reaches 1000000000; further digits stay unread and make
            // the parse fail, since no operator matches them.
            while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])) &&
                   n->value < 1000000000UL)
                n->value = n->value * 10 + static_cast<unsigned long>(s_[i_++] - '0');
            return n;
        }
        return Fail("expected n, a number or '(' at \"" + s_.substr(i_, 12) + "\"");
    }

    const std::string& s_;
    size_t i_ = 0;
    int depth_ = 0;
    std::string problem_;
};

unsigned long Evaluate(const Node& e, unsigned long n) {
    switch (e.kind) {
    case Node::Number:
        return e.value;
    case Node::N:
        return n;
    case Node::Not:
        return Evaluate(*e.a, n) == 0;
    case Node::Choice:
        return Evaluate(*e.a, n) ? Evaluate(*e.b, n) : Evaluate(*e.c, n);
    case Node::Binary:
        break;
    }
    const unsigned long a = Evaluate(*e.a, n);
    // The right side is evaluated only when the left has not settled the answer, as in C.
    if (e.op == "&&") return a && Evaluate(*e.b, n);
    if (e.op == "||") return a || Evaluate(*e.b, n);
    const unsigned long b = Evaluate(*e.b, n);
    if (e.op == "==") return a == b;
    if (e.op == "!=") return a != b;
    if (e.op == "<") return a < b;
    if (e.op == ">") return a > b;
    if (e.op == "<=") return a <= b;
    if (e.op == ">=") return a >= b;
    if (e.op == "+") return a + b;
    // Unsigned arithmetic wraps below zero: 1 - 2 gives the largest value, which FormFor then
    // turns into form 0.
    if (e.op == "-") return a - b;
    if (e.op == "*") return a * b;
    if (e.op == "/") return b ? a / b : 0; // a rule that divides by zero picks the first form
    if (e.op == "%") return b ? a % b : 0;
    return 0;
}

// The text after "key=" up to the next ';' (or the end).
bool Field(const std::string& header, const std::string& key, std::string& value) {
    // Searching for "plural=" does not stop inside "nplurals=2", because an 's' stands before that
    // '='.
    const size_t at = header.find(key + "=");
    if (at == std::string::npos) return false;
    const size_t from = at + key.size() + 1, to = header.find(';', from);
    value = header.substr(from, to == std::string::npos ? std::string::npos : to - from);
    return true;
}
} // namespace

PluralRule::PluralRule() {
    std::string ignored;
    Parse("nplurals=2; plural=(n != 1);", ignored);
}

bool PluralRule::Parse(const std::string& header, std::string& problem) {
    std::string count, expression;
    // Real rules are a line; a longer one is refused before it could nest deep.
    if (header.size() > 1024) return problem = "a Plural-Forms header longer than 1024 characters", false;
    if (!Field(header, "nplurals", count) || !Field(header, "plural", expression))
        return problem = "expected nplurals=N; plural=EXPRESSION;", false;
    char* end = nullptr;
    const long forms = std::strtol(count.c_str(), &end, 10);
    // strtol leaves end at the start when it finds no digits, and gives the largest long on
    // overflow, which the upper limit refuses.
    if (end == count.c_str() || forms < 1 || forms > 6)
        return problem = "expected nplurals from 1 to 6, got '" + count + "'", false;
    // The reader keeps a reference to expression, which therefore has to outlive it.
    Reader reader(expression);
    NodePtr root = reader.Expression();
    if (!root || !reader.AtEnd())
        return problem = "cannot read plural=" + expression +
                         (reader.problem().empty() ? "" : ": " + reader.problem()),
               false;
    // Nothing is stored before this point, so a failed Parse leaves the previous rule working.
    forms_ = static_cast<int>(forms);
    root_ = std::move(root);
    return true;
}

int PluralRule::FormFor(unsigned long n) const {
    const unsigned long form = root_ ? Evaluate(*root_, n) : (n != 1);
    // A rule may yield an index beyond its own count, such as 2 with two forms; that falls back to
    // form 0.
    return form < static_cast<unsigned long>(forms_) ? static_cast<int>(form) : 0;
}
