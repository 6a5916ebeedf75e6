// Dispatch cost of the in-game event bus: a busy frame triggers a handful of events, each heard
// by every subscribed component, some of which trigger further events.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/core/InGameEvents.h"

namespace {

using game::GameEventType;
using game::InGameEvents;

// Times one Trigger call against 10 to 400 subscribed counters, then against 100 of which the
// first answers with a second event from inside its handler. The bus is given the address of each
// listener, so the vector gets its full size before anyone subscribes, and every element is
// disposed before the vector goes out of scope.
class CountingListener : public game::IEventSubscribable<GameEventType> {
  public:
    void OnTriggerEvent(GameEventType e) override {
        if (e == GameEventType::BallCaught) ++caught;
        // BallCaught does not meet this condition, so the nesting stops one level down.
        if (nested && e == GameEventType::EnemyKilled) InGameEvents::Trigger(GameEventType::BallCaught);
    }
    int caught = 0;
    bool nested = false;
};

void BM_TriggerToListeners(benchmark::State& state) {
    std::vector<CountingListener> listeners(static_cast<std::size_t>(state.range(0)));
    for (auto& l : listeners)
        InGameEvents::Subscribe(&l);
    for (auto _ : state)
        InGameEvents::Trigger(GameEventType::BallCaught);
    benchmark::DoNotOptimize(listeners.front().caught);
    // One item per listener, so 400 listeners add 400 items per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (auto& l : listeners)
        InGameEvents::Dispose(&l);
}
BENCHMARK(BM_TriggerToListeners)->Arg(10)->Arg(100)->Arg(400);

void BM_NestedTrigger(benchmark::State& state) {
    std::vector<CountingListener> listeners(100);
    listeners[0].nested = true;
    for (auto& l : listeners)
        InGameEvents::Subscribe(&l);
    for (auto _ : state)
        InGameEvents::Trigger(GameEventType::EnemyKilled);
    benchmark::DoNotOptimize(listeners.back().caught);
    for (auto& l : listeners)
        InGameEvents::Dispose(&l);
}
BENCHMARK(BM_NestedTrigger);

}  // namespace

BENCHMARK_MAIN();
