#pragma once
// What the house-ads service puts on screen, on a canvas of its own above
// every screen: the advert being shown (an interstitial or a rewarded one) as
// a full-screen card made from its creative — headline, a picture, a line of
// text, the countdown and a close button — and the banner strip at the
// bottom while the service shows it. It follows the service each frame; the
// close button and a tap on the card go back to the service, which reports
// them as a viewer's close or click.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class FontAtlas;
class HouseAdService;
class Image;
class Scene;
class SceneObject;
class Text;
struct AdCreative;
} // namespace Engine

namespace UI {

class UIManager;

class HouseAdOverlay : public Engine::Behaviour {
public:
    static constexpr const char* AdvertName = "HouseAdvert";
    static constexpr const char* BannerName = "HouseBanner";
    static constexpr const char* CanvasName = "AdsCanvas";
    // Above the game's canvas and every overlay on it.
    static constexpr int CanvasSortingOrder = 20;
    // The banner strip's height, canvas units (the booster offers stand clear of it).
    static constexpr float BannerHeight = 100.0f;
    // Seconds each creative's line stays on the banner before the next one.
    static constexpr double BannerRotateSeconds = 10.0;

    // Builds the canvas, the advert card and the banner, and lists the advert
    // among manager's screens. font: the glyph atlas (none: texts draw nothing).
    static HouseAdOverlay& Build(Engine::Scene& scene, Engine::FontAtlas* font, UIManager& manager,
                                 Engine::HouseAdService& service);

    // ---- designer fields
    Engine::HouseAdService* _service = nullptr;
    Engine::SceneObject* _advertRoot = nullptr;
    Engine::Image* _card = nullptr;
    Engine::Text* _title = nullptr;
    Engine::Text* _body = nullptr;
    Engine::Text* _countdown = nullptr;
    Engine::SceneObject* _levelPicture = nullptr;
    Engine::SceneObject* _skinPicture = nullptr;
    Engine::Image* _skinBody = nullptr;
    Engine::Button* _closeBtn = nullptr;
    Engine::Button* _cardBtn = nullptr;
    Engine::SceneObject* _bannerRoot = nullptr;
    Engine::Image* _bannerStrip = nullptr;
    Engine::Text* _bannerText = nullptr;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // A countdown format split where its number goes ("Reward in {0} s" gives
    // "Reward in " and " s"), so the text of each second is put together in a
    // kept buffer instead of being formatted anew.
    struct CountdownFormat {
        std::vector<std::string> Pieces;
        // Reads the format from the locale table.
        void Load(std::string_view key);
        // The text for seconds, written into out (its room reused).
        void Write(int seconds, std::string& out) const;
        // Bytes the longest text can take.
        std::size_t Room() const;
    };

private:
    void ShowAdvert();
    void ShowBanner();
    // The culture's texts of the advert card, read once per culture.
    void LoadTexts();
    // The creatives' headlines (the banner's lines and the card's titles), read once per culture.
    void LoadBannerLines();

    // What the texts show now, so they are rebuilt only when it changes.
    const Engine::AdCreative* _shownCreative = nullptr;
    int _shownSeconds = -1;
    bool _shownReward = false;
    // The creatives' headlines in the current culture, read once per culture so
    // the banner's turns allocate nothing.
    std::vector<std::string> _bannerLines;
    bool _linesStale = true;
    // The same for the card: its body lines, the reward line and the countdown formats.
    std::string _levelText, _skinText, _rewardedText, _countdownText;
    CountdownFormat _rewardIn, _closesIn;
    bool _textsStale = true;
    std::size_t _bannerIndex = static_cast<std::size_t>(-1);
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
