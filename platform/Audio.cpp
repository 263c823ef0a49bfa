/*
 * Gives each audio component a numbered device channel, opened on first use, and forwards playback
 * calls to the engine's current audio device. Without a device, clip and volume changes are still
 * remembered in the component.
 */
#include "platform/Audio.h"

#include "platform/Engine.h"

int AudioDevice::OpenChannel() {
    // Takes the first free slot: with 0 and 2 in use it returns 1, and the list grows only when
    // none is free.
    size_t id = 0;
    while (id < used_.size() && used_[id]) ++id;
    if (id == used_.size()) used_.push_back(false);
    used_[id] = true;
    ++open_;
    return static_cast<int>(id);
}

void AudioDevice::CloseChannel(int channel) {
    if (channel < 0 || static_cast<size_t>(channel) >= used_.size() || !used_[static_cast<size_t>(channel)])
        return;
    Release(channel);
    used_[static_cast<size_t>(channel)] = false;
    --open_;
}

AudioDevice* AudioChannel::Device(int& id) {
    AudioDevice* now = Engine::Current() ? Engine::Current()->audio : nullptr;
    if (!now) return nullptr;
    if (channel_.device != now) { // first use (or another engine's device)
        channel_.device = now;
        channel_.id = now->OpenChannel();
    }
    id = channel_.id;
    return now;
}

void AudioChannel::SetClip(const std::string& name) {
    // Setting the same clip again returns early, so a playing clip is not cut off.
    if (name == clip) return;
    clip = name;
    int id;
    if (AudioDevice* d = Device(id)) d->StopClip(id);
}

void AudioChannel::SetVolume(float v) {
    volume = v;
    int id;
    if (AudioDevice* d = Device(id)) d->SetVolume(id, v);
}

void AudioChannel::Play() {
    int id;
    if (clip.empty()) return;
    if (AudioDevice* d = Device(id)) d->Play(id, clip, volume, loop);
}

void AudioChannel::PlayOneShot(const std::string& name) {
    int id;
    if (name.empty()) return;
    if (AudioDevice* d = Device(id)) d->PlayOneShot(id, name, volume);
}

void AudioChannel::Stop() {
    int id;
    if (AudioDevice* d = Device(id)) d->Stop(id);
}

void AudioChannel::OnDestroy() {
    AudioDevice* now = Engine::Current() ? Engine::Current()->audio : nullptr;
    // The id is only valid on the device that gave it, so another device's channel is not closed.
    if (channel_.device && channel_.device == now) now->CloseChannel(channel_.id);
    channel_.device = nullptr;
    channel_.id = -1;
}
