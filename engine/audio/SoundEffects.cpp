/*
 * Plays named sounds through SDL_mixer once a device is open, and until then notes the names in
 * the current engine's AudioSystem. Play takes one of these two routes by the open flag, which
 * OpenDevice sets and CloseDevice clears. The flag and the file caches live in one process-wide
 * Device, while the list of played names belongs to each engine.
 */
#include "engine/audio/SoundEffects.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/AssetRoot.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {

struct Device {
    bool open = false;
    // Keyed by file path. A null value records a load that failed, so the file is not tried again
    // until CloseDevice clears the map.
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::unordered_map<std::string, bool> exists;
};

Device& Dev() {
    static Device d;
    return d;
}

// PlayedNames returns a reference, so the case without an engine needs a list that outlives the
// call.
const std::vector<std::string>& Empty() {
    static const std::vector<std::string> none;
    return none;
}

}  // namespace

std::string SoundEffects::PathFor(std::string_view name) {
    return AssetRoot::FileFor("resources", name, ".wav");
}

void SoundEffects::Play(std::string_view name) {
    const std::string path = PathFor(name);
    if (path.empty()) {
        Log::Error("sound: refused resource name '" + std::string(name) + "'");
        return;
    }
    Device& d = Dev();
    std::string key(name);
    if (!d.open) {
        // Keyed by file: engines with different asset folders share this process-wide cache.
        auto it = d.exists.find(path);
        if (it == d.exists.end()) {
            std::error_code ec;
            it = d.exists.emplace(path, std::filesystem::is_regular_file(path, ec)).first;
        }
        if (!it->second) Log::Error("sound: no sound resource '" + key + "'");
        if (Engine::HasCurrent())
            Engine::Current().GetSystem<AudioSystem>().Played().push_back(std::move(key));
        return;
    }
    auto it = d.chunks.find(path);
    if (it == d.chunks.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) Log::Error("sound: no sound resource '" + key + "' (" + Mix_GetError() + ")");
        it = d.chunks.emplace(path, chunk).first;
    }
    if (!it->second) return;
    Mix_VolumeChunk(it->second, MIX_MAX_VOLUME);
    // Channel -1 takes any free one and 0 means no repeats. OpenDevice allocates 16 channels, so a
    // seventeenth sound started while 16 are playing is dropped with this warning.
    if (Mix_PlayChannel(-1, it->second, 0) < 0)
        Log::Warning(std::string("sound: no free channel: ") + Mix_GetError());
}

const std::vector<std::string>& SoundEffects::PlayedNames() {
    if (!Engine::HasCurrent()) return Empty();
    return Engine::Current().GetSystem<AudioSystem>().Played();
}

void SoundEffects::ClearPlayedNames() {
    if (Engine::HasCurrent()) Engine::Current().GetSystem<AudioSystem>().Played().clear();
}

bool SoundEffects::OpenDevice() {
    Device& d = Dev();
    if (d.open) return true;
    // SDL counts subsystem starts, so each failure path after this one gives its start back with
    // SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("sound: no audio, playing silently: ") + SDL_GetError());
        return false;
    }
    // Asked to open a device on a machine without one, the ALSA library prints a screenful of
    // its own errors; SDL has already listed ALSA's devices without a word, so ask it first.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::strcmp(driver, "alsa") == 0 && SDL_GetNumAudioDevices(0) == 0) {
        Log::Warning("sound: no audio device, playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // 22050 Hz, signed 16-bit, stereo, in buffers of 1024 frames: 1024 / 22050 is about 46 ms of
    // sound each.
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("sound: no audio device, playing silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    d.open = true;
    return true;
}

void SoundEffects::CloseDevice() {
    Device& d = Dev();
    if (!d.open) return;
    // Channels stop before their chunks are freed, and the chunks go before the mixer that loaded
    // them closes.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : d.chunks)
        if (chunk) Mix_FreeChunk(chunk);
    d.chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.open = false;
}

bool SoundEffects::IsSilent() {
    return !Dev().open;
}

}  // namespace engine
