#include "game/frame/UpdateCheck.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/net/Links.h"

using namespace engine;

void UpdateCheck::UpdateNow(std::string url) { Links::Open(url); }

void UpdateCheck::Later() {
    if (UpdateScreen) UpdateScreen->SetActive(false);
}

void UpdateCheck::CheckVersion() {
    if (UpdateScreen) UpdateScreen->SetActive(CurrentVer != LatesttVer);
    Log::info("Cver " + CurrentVer + "  lver" + LatesttVer);
}

Sequence UpdateCheck::Check() {
    // The first request only tells whether the address answers at all.
    std::shared_ptr<HttpRequest> probe = Http::Get(URL);
    while (!probe->isDone()) co_await Wait::frame();
    if (probe->result() != HttpRequest::Result::Success) {
        Log::info("no internet");
        co_return;
    }
    std::shared_ptr<HttpRequest> fetch = Http::Get(URL);
    while (!fetch->isDone()) co_await Wait::frame();
    // A failed fetch after a good probe has no version to compare: offering an update on an error page's
    // text (or on nothing) would be wrong, so it counts as no connection.
    if (fetch->result() != HttpRequest::Result::Success) {
        Log::info("no internet");
        co_return;
    }
    LatesttVer = fetch->text();
    CheckVersion();
}
