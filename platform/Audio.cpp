#include "platform/Audio.h"

#include "platform/Engine.h"

namespace {
int g_nextChannel = 0;
AudioDevice* Device() { return Engine::Current() ? Engine::Current()->audio : nullptr; }
} // namespace

int AudioChannel::Id() {
    if (id_ < 0) id_ = g_nextChannel++;
    return id_;
}

void AudioChannel::SetClip(const std::string& name) {
    if (name == clip) return;
    clip = name;
    if (AudioDevice* d = Device()) d->Stop(Id());
}

void AudioChannel::SetVolume(float v) {
    volume = v;
    if (AudioDevice* d = Device()) d->SetVolume(Id(), v);
}

void AudioChannel::Play() {
    if (AudioDevice* d = Device(); d && !clip.empty()) d->Play(Id(), clip, volume, loop);
}

void AudioChannel::PlayOneShot(const std::string& name) {
    if (AudioDevice* d = Device(); d && !name.empty()) d->PlayOneShot(Id(), name, volume);
}

void AudioChannel::Stop() {
    if (AudioDevice* d = Device()) d->Stop(Id());
}
