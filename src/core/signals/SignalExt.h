#pragma once
// Firing raw reactive subjects with the same words as signals.
#include "engine/rx/Subject.h"

namespace SignalsFramework {

struct SignalExt {
    // Publishes one Unit value.
    static void Fire(const Rx::Subject<Rx::Unit>& subject) { subject.OnNext(Rx::Unit{}); }
    // Publishes one value.
    template <typename T, typename U> static void Fire(const Rx::Subject<T>& subject, const U& data) {
        subject.OnNext(data);
    }
};

} // namespace SignalsFramework
