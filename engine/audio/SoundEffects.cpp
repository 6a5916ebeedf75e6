#include "engine/audio/SoundEffects.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {

struct Device {
    bool open = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::unordered_map<std::string, bool> exists;
};

Device& Dev() {
    static Device d;
    return d;
}

const std::vector<std::string>& Empty() {
    static const std::vector<std::string> none;
    return none;
}

}  // namespace

bool SoundEffects::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == ':') return false;
    // Every path segment must be a real name: no "." or ".." that could leave the folder.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view seg = name.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string SoundEffects::PathFor(std::string_view name) {
    std::string root = Application::ContentRoot();
    if (root.empty()) root = ".";
    return root + "/assets/resources/" + std::string(name) + ".wav";
}

void SoundEffects::Play(std::string_view name) {
    if (!IsValidName(name)) {
        Log::Error("sound: refused resource name '" + std::string(name) + "'");
        return;
    }
    Device& d = Dev();
    std::string key(name);
    if (!d.open) {
        auto it = d.exists.find(key);
        if (it == d.exists.end()) it = d.exists.emplace(key, std::filesystem::exists(PathFor(name))).first;
        if (!it->second) Log::Error("sound: no sound resource '" + key + "'");
        if (Engine::HasCurrent())
            Engine::Current().GetSystem<AudioSystem>().Played().push_back(std::move(key));
        return;
    }
    auto it = d.chunks.find(key);
    if (it == d.chunks.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(PathFor(name).c_str());
        if (!chunk) Log::Error("sound: no sound resource '" + key + "' (" + Mix_GetError() + ")");
        it = d.chunks.emplace(key, chunk).first;
    }
    if (!it->second) return;
    Mix_VolumeChunk(it->second, MIX_MAX_VOLUME);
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
