#pragma once
// Registers every system type of the game, folder by folder, before the world is built.
namespace App {

void RegisterAllSystems();

} // namespace App
