#pragma once
// The harvester and truck templates: factory functions that build the object
// hierarchies of a harvester (body, scan points, reel with its harvest
// collector, break-apart model), a truck and a truck body model from one
// HarvesterDesign. A skin's truck body is a truck body template named after its
// model (DefineTruckModel).
#include "harvesters/HarvesterDesign.h"

#include <memory>
#include <string>

namespace Engine {
class ModelLibrary;
class TemplateRegistry;
} // namespace Engine

namespace Harvesters {

class HarvesterTemplates {
public:
    // Template names.
    static constexpr const char* UserHarvester = "UserHarvester";
    static constexpr const char* RivalHarvester = "RivalHarvester";
    static constexpr const char* Truck = "Truck";
    static constexpr const char* TruckModel = "TruckModel";
    // Template kinds.
    static constexpr const char* HarvesterKind = "Harvester";
    static constexpr const char* TruckKind = "Truck";
    static constexpr const char* TruckModelKind = "TruckModel";

    // Registers the three kinds and the four templates above, plus the design's
    // cargo props (kind "Prop", which must be registered already) not defined yet.
    // The models must outlive the registry. Throws Engine::TemplateError when a
    // model the design names is missing.
    static void Register(Engine::TemplateRegistry& templates, const Engine::ModelLibrary& models,
                         HarvesterDesign design);
    // Defines the truck body template of that name, built like TruckModel from the model of that
    // name (it must have the design's truck colour slot), unless it is defined already.
    static void DefineTruckModel(Engine::TemplateRegistry& templates, const std::string& model);
};

} // namespace Harvesters
