/*
 * Finds the clips by walking the audio folder, prepares them one at a time and starts them on the
 * mixer. PrepareNext takes a name off the queue, synthesises it without the lock and stores the
 * result in ready_, where Ready looks first when the engine asks for a clip. Loops asked for too
 * early wait in pendingLoops_ until PrepareNext finishes their clip. The mutex covers the mixer,
 * the queue and the maps, while clips_ is read without it.
 */
#include "platform/mix/MixingDevice.h"

#include "platform/Events.h"
#include "platform/FileReader.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace so::mix {

MixingDevice::MixingDevice(const std::string& contentDir, int sampleRate)
    : rate_(sampleRate), audioDir_(std::filesystem::path(contentDir) / "audio"), mixer_(sampleRate) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(audioDir_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // A file audio/music/menu.json gets the clip name "music/menu", with forward slashes on
        // every platform.
        clips_.insert(it->path().lexically_relative(audioDir_).replace_extension().generic_string());
    }
    queue_.assign(clips_.begin(), clips_.end());
}

void MixingDevice::SetPrepareOnDemand(bool onDemand) {
    std::lock_guard<std::mutex> lock(mutex_);
    onDemand_ = onDemand;
}

bool MixingDevice::PrepareWhileIdle() {
    {
        // Released before PrepareNext, which locks the same non-recursive mutex itself.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!onDemand_) return false;
    }
    return PrepareNext();
}

void MixingDevice::Play(int channel, const std::string& clip, float volume, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    ReportErrors();
    // The newer request wins: otherwise a loop still waiting would later start over this clip.
    pendingLoops_.erase(channel);
    volumes_[channel] = volume;
    mixer_.StopClip(channel);
    if (Prepared p = Ready(clip))
        Start(channel, p, volume, loop, false);
    else if (loop && clips_.count(clip))
        pendingLoops_[channel] = clip;
}

void MixingDevice::PlayOneShot(int channel, const std::string& clip, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    ReportErrors();
    if (Prepared p = Ready(clip)) Start(channel, p, volume, false, true);
}

void MixingDevice::StopClip(int channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    ReportErrors();
    pendingLoops_.erase(channel);
    mixer_.StopClip(channel);
}

void MixingDevice::Stop(int channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    ReportErrors();
    pendingLoops_.erase(channel);
    mixer_.Stop(channel);
}

void MixingDevice::SetVolume(int channel, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Remembered as well as applied, since a loop still waiting has no voice yet and takes its
    // volume from here when it starts.
    volumes_[channel] = volume;
    mixer_.SetVolume(channel, volume);
}

void MixingDevice::Release(int channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    pendingLoops_.erase(channel);
    mixer_.Stop(channel);
    volumes_.erase(channel);
}

void MixingDevice::Render(int16_t* out, size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.Mix(out, count);
    int peak = peak_.load(std::memory_order_relaxed);
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(out[i])));
    peak_.store(peak, std::memory_order_relaxed);
}

size_t MixingDevice::sounding() {
    std::lock_guard<std::mutex> lock(mutex_);
    return mixer_.sounding();
}

size_t MixingDevice::sounding(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    return mixer_.sounding(volume);
}

void MixingDevice::Start(int channel, const Prepared& p, float volume, bool loop, bool oneShot) {
    // Each start of a piece of music gets a stream of its own from the shared source, so the
    // prepared entry can be played again.
    if (p.pcm)
        mixer_.Play(channel, p.pcm, volume, loop, oneShot);
    else
        mixer_.Play(channel, p.stream->Play(), p.stream->length(), volume, loop, oneShot);
}

MixingDevice::Prepared MixingDevice::Ready(const std::string& clip) {
    if (auto it = ready_.find(clip); it != ready_.end()) return it->second;
    auto queued = std::find(queue_.begin(), queue_.end(), clip);
    // Besides an unknown name, this covers a clip that failed before and one the worker has taken
    // off the queue and is still synthesising.
    if (queued == queue_.end()) return {};
    // Out of the queue before it is prepared, so on demand a clip that fails is not tried again.
    queue_.erase(queued);
    if (!onDemand_) {
        queue_.push_front(clip); // the worker prepares it next
        return {};
    }
    std::string error;
    Prepared p = Prepare(clip, error);
    if (p)
        ready_[clip] = p;
    else
        Log::Error("audio clip " + clip + ": " + error);
    return p;
}

bool MixingDevice::PrepareNext() {
    // Looked at only between clips: one already being synthesised is still finished after
    // Shutdown.
    if (stop_) return false;
    std::string name;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return false;
        name = queue_.front();
        queue_.pop_front();
    }
    std::string error;
    Prepared p = Prepare(name, error);
    // Storing the clip and starting its waiting loops share one lock, so a Play from the engine
    // either finds the clip ready or has already left its entry for the loop below.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!p) {
        // Kept for the next engine call that runs ReportErrors. Returning true lets the worker go
        // on to the next clip after a failure.
        errors_.push_back("audio clip " + name + ": " + error);
        return true;
    }
    ready_[name] = p;
    for (auto it = pendingLoops_.begin(); it != pendingLoops_.end();) {
        if (it->second != name) {
            ++it;
            continue;
        }
        const float volume = volumes_.count(it->first) ? volumes_[it->first] : 1.0f;
        Start(it->first, p, volume, true, false);
        it = pendingLoops_.erase(it);
    }
    return true;
}

// Callers hold the mutex, as PrepareNext adds to the list from the worker. Clearing it logs each
// failure once.
void MixingDevice::ReportErrors() {
    for (const std::string& e : errors_) Log::Error(e);
    errors_.clear();
}

MixingDevice::Prepared MixingDevice::Prepare(const std::string& name, std::string& error) const {
    std::string text, why;
    if (!files::ReadRegular((audioDir_ / (name + ".json")).string(), files::kMaxSoundBytes, text, why)) {
        error = "cannot read the file: " + why;
        return {};
    }
    std::shared_ptr<const synth::StreamSource> source;
    if (!synth::OpenStream(text, rate_, source, error)) return {};
    Prepared p;
    if (source->loop()) {
        p.stream = source; // music: synthesised as it plays, never held whole
        return p;
    }
    auto pcm = std::make_shared<Pcm>(source->length());
    std::unique_ptr<synth::Stream> stream = source->Play();
    float block[1024];
    for (size_t done = 0; done < pcm->size();) {
        // A pass of 2500 samples is read as 1024, 1024 and 452.
        const size_t n = std::min(pcm->size() - done, sizeof block / sizeof block[0]);
        stream->Read(block, n);
        for (size_t i = 0; i < n; ++i) {
            // Tested for finiteness first, because clamp lets a NaN through and lround has no
            // defined result for it.
            const float v = std::isfinite(block[i]) ? std::clamp(block[i], -1.0f, 1.0f) : 0.0f;
            (*pcm)[done + i] = static_cast<int16_t>(std::lround(v * 32767.0f));
        }
        done += n;
    }
    p.pcm = std::move(pcm);
    return p;
}

} // namespace so::mix
