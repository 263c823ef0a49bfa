// Audio channels and the device that plays them. A channel is a component on a scene object
// with a current clip (a name under content/audio), a volume from 0 to 1 and a loop flag.
#pragma once

#include "platform/Component.h"

#include <string>
#include <vector>

// The sound output of a platform binding. A channel has its own clip (Play, looping or not) and
// any number of one-shots sounding over it.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // A channel id for a new channel: the lowest one no open channel holds, so the ids (and what
    // the binding keeps per channel) stay as few as the channels that live at one time.
    int OpenChannel();
    // Stops everything the channel sounds and hands its id back for reuse.
    void CloseChannel(int channel);
    int openChannels() const { return open_; }

    // Plays clip from its start on the channel, replacing the channel's own clip.
    virtual void Play(int channel, const std::string& clip, float volume, bool loop) = 0;
    // Plays clip once on top of whatever the channel is sounding; it never stops another sound.
    virtual void PlayOneShot(int channel, const std::string& clip, float volume) = 0;
    // Stops the channel's own clip; its one-shots sound on to their end.
    virtual void StopClip(int channel) = 0;
    // Stops the channel's own clip and its one-shots.
    virtual void Stop(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool HasClip(const std::string& clip) const = 0;
    // Where clips are prepared only when first asked for (no worker thread), prepares one still
    // waiting, at a moment the game has time for it (a loading screen), so that no later frame
    // waits for it; false when none is left or a worker prepares them.
    virtual bool PrepareWhileIdle() { return false; }

protected:
    // Forgets what the binding keeps for a channel after Stop; the id may then be given out again.
    virtual void Release(int channel) { Stop(channel); }

private:
    std::vector<bool> used_;
    int open_ = 0;
};

class AudioChannel : public Component {
    SO_COMPONENT(AudioChannel)
public:
    NameOrNone clip; // empty: no clip
    float volume = 1;
    bool loop = false;

    SO_FIELDS(clip, volume, loop)

    void SetClip(const std::string& name); // stops the channel's own clip when it changes
    void SetVolume(float v);
    void SetLoop(bool l) { loop = l; }
    void Play();                               // the current clip from the start
    void PlayOneShot(const std::string& name); // overlapping
    void Stop();                               // the clip and the one-shots
    // The channel's sounds stop with it and its device channel is handed back.
    void OnDestroy() override;

private:
    // The device channel, opened on first use; a copy of the component opens its own.
    struct DeviceChannel {
        AudioDevice* device = nullptr;
        int id = -1;
        DeviceChannel() = default;
        DeviceChannel(const DeviceChannel&) {}
        DeviceChannel& operator=(const DeviceChannel&) { return *this; }
    };
    // The device and channel id to use, or nullptr without a device.
    AudioDevice* Device(int& id);
    DeviceChannel channel_;
};
