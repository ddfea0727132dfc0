#pragma once
// The three sets of one kind of update receiver (live, insert buffer, remove
// buffer) and the pass that applies the buffers and calls every live member.
#include "engine/app/IdentitySet.h"
#include "engine/app/Log.h"
#include "engine/app/StackTrace.h"

#include <exception>
#include <string>

namespace Core {

template <class I> class UpdateDispatchSet {
public:
    // Registers for the next pass; cancels a pending unregistration.
    void Start(I* obj) {
        Insert.Insert(obj);
        Remove.Erase(obj);
    }
    // Unregisters at the next pass; cancels a pending registration.
    void Stop(I* obj) {
        Remove.Insert(obj);
        Insert.Erase(obj);
    }

    // Applies the buffers, then calls call(member, deltaTime) on every live
    // member. A member that throws is logged with prefix and dropped at the
    // start of the next pass; the others are still called.
    template <class Call> void RunPass(float deltaTime, const char* prefix, Call&& call) {
        for (I* obj : Remove)
            Live.Erase(obj);
        Remove.Clear();
        for (I* obj : Insert)
            Live.Insert(obj);
        Insert.Clear();
        // Registration only touches the buffers, so Live stays fixed while we iterate.
        for (std::size_t i = 0; i < Live.Size(); ++i) {
            I* obj = Live[i];
            try {
                call(obj, deltaTime);
            } catch (const std::exception& ex) {
                Fail(obj, prefix, ex.what());
            } catch (...) {
                Fail(obj, prefix, "unknown exception");
            }
        }
    }

    Engine::IdentitySet<I> Live;
    Engine::IdentitySet<I> Insert;
    Engine::IdentitySet<I> Remove;

private:
    void Fail(I* obj, const char* prefix, const char* message) {
        // C++ exceptions carry no trace of their own: the trace is taken where
        // the dispatch caught the exception, which names the failing pass.
        std::string line = prefix;
        line += message;
        line += " Stack: ";
        line += Engine::CurrentStackTrace();
        Engine::Log::Write(Engine::LogLevel::Error, line);
        Remove.Insert(obj);
    }
};

} // namespace Core
