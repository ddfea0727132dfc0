# The game's folders, lowest first. A folder links exactly the folders its sources
# include, and only folders declared above it; upward links go through the hub
# (src/core/signals) or interfaces owned lower down. Adding a folder: one cc_module
# line in its place in this order, DEPS naming what its sources include (the
# source_layering test names any include the links do not cover).
cc_module(game_signals      src/core/signals DEPS engine_ecs engine_rx)
cc_module(game_world        src/world        DEPS engine_app engine_ecs engine_physics engine_scene)
cc_module(game_progress     src/progress     DEPS game_signals engine_app engine_particles engine_render engine_rx engine_scene engine_services
                                                  engine_ui)
cc_module(game_core src/core EXCLUDE signals DEPS game_signals game_world game_progress
                                                  engine_app engine_ecs engine_fsm engine_rx engine_scene)
cc_module(game_util         src/util         DEPS engine_app engine_rx engine_scene engine_tween)
cc_module(game_field        src/field        DEPS game_signals game_world game_progress game_core
                                                  engine_app engine_ecs engine_physics engine_render engine_rx
                                                  engine_scene)
cc_module(game_detection    src/detection    DEPS game_signals game_world game_progress game_core game_field
                                                  engine_app engine_ecs engine_render engine_scene)
cc_module(game_harvesters   src/harvesters   DEPS game_signals game_world game_progress game_core game_util
                                                  game_field game_detection
                                                  engine_app engine_ecs engine_input engine_particles engine_physics
                                                  engine_render engine_rx engine_scene engine_tween)
cc_module(game_ai           src/ai           DEPS game_signals game_world game_core game_util game_detection
                                                  game_harvesters engine_app engine_bt engine_physics engine_rx
                                                  engine_scene)
cc_module(game_boosters     src/boosters     DEPS game_signals game_world game_progress game_core game_util game_field
                                                  game_detection game_harvesters engine_app engine_ecs engine_particles
                                                  engine_physics engine_render engine_rx engine_scene engine_ui)
cc_module(game_presentation src/presentation DEPS game_signals game_progress game_core game_harvesters game_boosters
                                                  engine_app engine_audio engine_particles engine_render engine_rx
                                                  engine_scene engine_services engine_tween engine_ui)
cc_module(game_monetization src/monetization DEPS game_signals game_progress game_core engine_app engine_rx engine_scene
                                                  engine_services)
cc_module(game_analytics    src/analytics    DEPS game_signals game_progress game_core game_monetization engine_app engine_rx engine_scene
                                                  engine_services)
# The screens build on the advert and analytics layers (the revive offer asks
# whether an advert is ready and reports it).
cc_module(game_ui           src/ui           DEPS game_signals game_world game_progress game_core game_util game_field
                                                  game_harvesters game_boosters game_presentation game_monetization
                                                  game_analytics engine_app engine_ecs engine_input engine_particles engine_render engine_rx
                                                  engine_scene
                                                  engine_services engine_tween engine_ui)

# Everything the executable, the integration tests and the benchmarks link: every
# module declared above.
add_library(cropchain_all INTERFACE)
get_property(cc_all_modules GLOBAL PROPERTY CC_MODULES)
foreach(entry ${cc_all_modules})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 target)
  target_link_libraries(cropchain_all INTERFACE ${target})
endforeach()

file(GLOB_RECURSE app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(FILTER app_srcs EXCLUDE REGEX "/main\\.cpp$")
# The window, its GL device and the debug panel exist only in windowed builds.
if(NOT CROPCHAIN_WINDOW)
  list(FILTER app_srcs EXCLUDE REGEX "/src/app/window/")
endif()
if(app_srcs)
  add_library(cropchain_app STATIC ${app_srcs})
  target_link_libraries(cropchain_app PUBLIC cropchain_all CLI11::CLI11)
else()
  add_library(cropchain_app INTERFACE)
  target_link_libraries(cropchain_app INTERFACE cropchain_all CLI11::CLI11)
endif()
cc_remember(cropchain_app src/app)
set_property(GLOBAL PROPERTY CC_MODULE_DEPS_cropchain_app cropchain_all CLI11::CLI11)
if(NOT CROPCHAIN_WINDOW)
  set_property(GLOBAL PROPERTY CC_MODULE_EXCLUDE_cropchain_app window)
endif()
if(CROPCHAIN_WINDOW)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  target_link_libraries(cropchain_app PUBLIC PkgConfig::IMGUI)
  set_property(GLOBAL APPEND PROPERTY CC_MODULE_DEPS_cropchain_app PkgConfig::IMGUI)
  target_compile_definitions(cropchain_app PUBLIC CROPCHAIN_WINDOW=1)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  add_executable(cropchain ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  target_link_libraries(cropchain PRIVATE cropchain_app)
endif()
# The designer data of this checkout, used when no installed copy is found
# beside the program (GameApp::ResolveAssetsDir).
target_compile_definitions(cropchain_app PUBLIC CROPCHAIN_DEFAULT_ASSETS="${CMAKE_SOURCE_DIR}/assets"
                                                CROPCHAIN_VERSION="${PROJECT_VERSION}")
