#pragma once
// The app-store page of this app, opened when a player gives it five stars.
// A platform opens it its own way (the system's URL opener); tests and
// headless runs record what would have been opened instead. The page is
// built from an app identifier by the platform's convention, never taken as
// an address from settings, so nothing but a store page can be opened.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class IStorePage {
public:
    virtual ~IStorePage() = default;
    // Opens the store page at url (one StorePageUrl made); false when it could not be opened.
    virtual bool Open(const std::string& url) = 0;
};

// Whether id can name an app in a store: 3 to 150 characters of letters,
// digits, '.' and '_', starting with a letter, with no empty part between dots.
bool IsStoreAppId(std::string_view id);

// The store page of the app, by the convention of the platform built for: the
// store app's own scheme on Android and iOS (iOS identifiers are the digits
// of the store's id), the store's web page elsewhere. id must pass IsStoreAppId.
std::string StorePageUrl(std::string_view id);

// Records the pages asked for and opens nothing.
class RecordingStorePage final : public IStorePage {
public:
    bool Open(const std::string& url) override {
        Opened.push_back(url);
        return true;
    }
    std::vector<std::string> Opened;
};

} // namespace Engine
