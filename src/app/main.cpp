// cropchain: command line, start-up, frame loop, shutdown.
//
// Exit codes: 0 done; 1 no display (or an output of the run could not be
// written); 2 bad command line or bad designer data, with one line naming the
// file, key path and value; 3 progress could not be saved; 4 --strict saw an
// error logged or a per-frame exception caught.
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/PlatformError.h"
#include "app/SavedProgress.h"
#include "engine/app/DataError.h"
#include "engine/app/Log.h"
#include "engine/app/LogErrorRecorder.h"
#include "engine/ecs/World.h"
#include "world/CustomBootstrap.h"

#include <iostream>
#include <memory>

namespace {

// Runs the game; returns the exit code before --strict has its say.
int RunGame(const App::CommandLine& options) {
    try {
        if (options.CheckSave) return App::RunSaveCheck(options);
        App::GameApp app(options);
        app.StartUp();
        if (options.PrintWorld) {
            std::cout << ECS::World::DefaultGameObjectInjectionWorld->DescribeSystemTree();
            return 0;
        }
        if (options.Level && !app.IsKnownLevel(*options.Level)) {
            std::cerr << "cropchain: --level " << *options.Level << ": no level with this id\n";
            return 2;
        }
        int code = app.Run();
        app.ShutDown();
        if (!app.SaveError().empty()) {
            std::cerr << "cropchain: progress could not be saved: " << app.SaveError() << "\n";
            if (code == 0) code = 3;
        }
        return code;
    } catch (const Engine::DataError& e) {
        std::cerr << "cropchain: bad game content: " << e.what() << "\n";
        return 2;
    } catch (const App::CommandLineError& e) {
        std::cerr << "cropchain: " << e.what() << "\n";
        return 2;
    } catch (const EntitiesExt::BootstrapError& e) {
        std::cerr << "cropchain: cannot build the entity world: " << e.what() << "\n";
        return 2;
    } catch (const App::PlatformError& e) {
        std::cerr << "cropchain: " << e.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    App::CommandLine options;
    if (auto exitCode = App::ParseCommandLine(argc, argv, options)) return *exitCode;
    // From here on every line goes to the engine's logger (standard error),
    // and a --strict run sees errors even with output off.
    Engine::Log::Enable(options.Log);
    std::unique_ptr<Engine::LogErrorRecorder> errors;
    if (options.Strict) errors = std::make_unique<Engine::LogErrorRecorder>();
    int code = RunGame(options);
    if (errors && errors->Count() > 0) {
        std::cerr << "cropchain: --strict: " << errors->Count()
                  << " error(s) logged, the first: " << errors->First() << "\n";
        if (code == 0) code = 4;
    }
    return code;
}
