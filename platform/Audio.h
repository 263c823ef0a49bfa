// Audio channels and the device that plays them. A channel is a component on a scene object
// with a current clip (a name under content/audio), a volume from 0 to 1 and a loop flag.
#pragma once

#include "platform/Component.h"

#include <string>

// The sound output of a platform binding; the headless one only keeps count.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Plays clip from its start on the channel, replacing what the channel played.
    virtual void Play(int channel, const std::string& clip, float volume, bool loop) = 0;
    // Plays clip once on top of whatever the channel is sounding.
    virtual void PlayOneShot(int channel, const std::string& clip, float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool HasClip(const std::string& clip) const = 0;
};

class AudioChannel : public Component {
    SO_COMPONENT(AudioChannel)
public:
    std::string clip; // empty: no clip
    float volume = 1;
    bool loop = false;

    template <class V>
    void Reflect(V& v) {
        v("clip", clip);
        v("volume", volume);
        v("loop", loop);
    }

    void SetClip(const std::string& name); // stops what the channel plays when it changes
    void SetVolume(float v);
    void SetLoop(bool l) { loop = l; }
    void Play();                               // the current clip from the start
    void PlayOneShot(const std::string& name); // overlapping
    void Stop();

private:
    int Id();
    int id_ = -1;
};
