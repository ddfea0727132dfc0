// cropchain: command line, start-up, frame loop, shutdown.
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/PlatformError.h"
#include "engine/ecs/World.h"
#include "progress/ContentError.h"
#include "world/CustomBootstrap.h"

#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    App::CommandLine options;
    if (auto exitCode = App::ParseCommandLine(argc, argv, options)) return *exitCode;
    try {
        App::GameApp app(options);
        app.StartUp();
        if (options.PrintWorld) {
            std::cout << ECS::World::DefaultGameObjectInjectionWorld->DescribeSystemTree();
            return 0;
        }
        if (options.Level && !app.IsKnownLevel(*options.Level)) {
            std::cerr << "cropchain: unknown level id '" << *options.Level << "'\n";
            return 2;
        }
        const int code = app.Run();
        app.ShutDown();
        return code;
    } catch (const Progress::ContentError& e) {
        std::cerr << "cropchain: bad game content: " << e.what() << "\n";
        return 2;
    } catch (const EntitiesExt::BootstrapError& e) {
        std::cerr << "cropchain: cannot build the entity world: " << e.what() << "\n";
        return 2;
    } catch (const App::PlatformError& e) {
        std::cerr << "cropchain: " << e.what() << "\n";
        return 1;
    }
}
