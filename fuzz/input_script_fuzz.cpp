// The --input script format: JSON lines of timed pointer, key and tap events.
#include "FuzzSupport.h"

#include "engine/ui/InputScript.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(Fuzz::Bytes(data, size));
    Fuzz::AcceptsOrNames("input.jsonl", true, [&] {
        const Engine::InputScript script = Engine::InputScript::Parse(text, "input.jsonl");
        double last = 0.0;
        for (const Engine::ScriptedInput& e : script.Events()) {
            // The player relies on both: events in time order, finite times and points.
            if (!std::isfinite(e.Time) || e.Time < last) Fuzz::Finding("events out of time order");
            if (!std::isfinite(e.Point.x) || !std::isfinite(e.Point.y))
                Fuzz::Finding("a point that is not finite");
            if (e.Line < 1) Fuzz::Finding("an event without its line");
            last = e.Time;
        }
    });
    return 0;
}
