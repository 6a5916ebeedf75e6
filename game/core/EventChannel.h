#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/IEventSubscribable.h"

namespace game {

namespace detail {
/// Logs an exception thrown by a listener, with its component when it is one.
void ReportListenerFailure(const engine::Component* component, std::exception_ptr error);
}  // namespace detail

/// An ordered list of listeners of one enumeration, and its dispatch.
///
/// A dispatch walks the entries that existed when it began: entries added meanwhile sit after
/// that end, and entries removed meanwhile are only blanked (and skipped) until the outermost
/// dispatch returns, so indices stay valid through nested dispatches and nothing is copied.
template <class T>
class EventChannel {
  public:
    /// Appends an entry; `component` (may be null) is the listener as a component, used to skip
    /// a destroyed one and to name it when it throws.
    void Add(IEventSubscribable<T>* listener, const engine::Component* component) {
        _entries.push_back({listener, component, component ? component->Life() : nullptr});
    }

    /// Removes every entry of `listener`.
    void Remove(const IEventSubscribable<T>* listener) {
        if (_depth > 0) {
            for (Entry& e : _entries)
                if (e.listener == listener) {
                    e.listener = nullptr;
                    _hasHoles = true;
                }
            return;
        }
        std::erase_if(_entries, [listener](const Entry& e) { return e.listener == listener; });
    }

    /// Calls every entry, in the order they were added, synchronously.
    void Dispatch(T value) {
        const std::size_t end = _entries.size();
        ++_depth;
        for (std::size_t i = 0; i < end; ++i) {
            // Re-read by index: a listener may have added entries and moved the storage.
            IEventSubscribable<T>* listener = _entries[i].listener;
            if (!listener) continue;
            if (_entries[i].life && !_entries[i].life->object) {
                _hasHoles = true;  // destroyed without disposing: drop it after the dispatch
                continue;
            }
            const engine::Component* component = _entries[i].component;
            try {
                listener->OnTriggerEvent(value);
            } catch (...) {
                detail::ReportListenerFailure(component, std::current_exception());
            }
        }
        if (--_depth == 0 && _hasHoles) {
            std::erase_if(_entries,
                          [](const Entry& e) { return !e.listener || (e.life && !e.life->object); });
            _hasHoles = false;
        }
    }

    /// Number of entries that would be called now.
    std::size_t Count() const {
        std::size_t n = 0;
        for (const Entry& e : _entries)
            if (e.listener && (!e.life || e.life->object)) ++n;
        return n;
    }

  private:
    struct Entry {
        IEventSubscribable<T>* listener;
        const engine::Component* component;
        std::shared_ptr<engine::LifeBlock> life;
    };
    std::vector<Entry> _entries;
    int _depth = 0;
    bool _hasHoles = false;
};

}  // namespace game
