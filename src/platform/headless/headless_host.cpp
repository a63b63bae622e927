#include "platform/headless/headless_host.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/host/screen_fit.h"
#include "platform/host/stop_request.h"
#include "platform/log/platform_log.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/resources/resources.h"
#include "platform/sdl/sdl_render_device.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_system.h"

namespace mivo {
namespace {

// Half a frame of slack so that a script time of exactly n * step lands in frame n
// whatever rounding the sum of steps collected.
constexpr double kScriptSlack = 1e-9;

}  // namespace

HeadlessHost::HeadlessHost(HostOptions options) : m_options(std::move(options)) {
    // The program stops on SIGINT and SIGTERM itself (StopRequest); SDL must not
    // take them when the audio or image code starts it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_resources = std::make_unique<Resources>(m_options.assetDir);
    m_store = OpenGameStore(m_options.dataDir);
    m_audio = std::make_unique<HeadlessAudioDevice>();

    CreatePicture();
    m_engine = std::make_unique<Engine>(EngineServices{m_audio.get(), m_resources.get(), m_store.get()});
    m_engine->GetInput().SetScreenSize(GameArea());
    m_ui = std::make_unique<UiSystem>(*m_engine);
    m_urlOpenerProvided = m_engine->Services().Provide<UrlOpener>(m_urlOpener);
}

void HeadlessHost::CreatePicture() {
    // The format SDL makes the textures in: copies onto it need no conversion (a
    // picture copied onto an RGBA surface is converted on every copy, half the
    // frame's time). Screenshots read the pixels back in whatever format they need.
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, m_options.width, m_options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_renderer) {
        PlatformLog::Error(std::string("Headless: cannot create the offscreen renderer: ") + SDL_GetError());
    }
    m_renderDevice = std::make_unique<SdlRenderDevice>(m_renderer, *m_resources);
    m_renderDevice->SetSoftwareTarget(m_surface);
    // The picture is the size asked; the game fills as much of it as its shape allows.
    const PixelRect area = FitGameArea(m_options.width, m_options.height);
    m_renderDevice->SetGameArea(SDL_Rect{area.x, area.y, area.w, area.h});
}

void HeadlessHost::DestroyPicture() {
    m_renderDevice.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    m_renderer = nullptr;
    m_surface = nullptr;
}

ScreenSize HeadlessHost::GameArea() const {
    const PixelRect area = FitGameArea(m_options.width, m_options.height);
    return {area.w, area.h};
}

void HeadlessHost::Resize(int width, int height) {
    // A new picture of the new size, as a window's drawable changes with the
    // window; the game hears the new screen size from the next frame on.
    DestroyPicture();
    m_options.width = std::max(width, 1);
    m_options.height = std::max(height, 1);
    CreatePicture();
    m_engine->GetInput().SetScreenSize(GameArea());
}

HeadlessHost::~HeadlessHost() {
    m_urlOpenerProvided = {};
    m_ui.reset();
    m_engine.reset();
    DestroyPicture();
}

RenderDevice& HeadlessHost::Renderer() { return *m_renderDevice; }

void HeadlessHost::Script(std::vector<ScriptedInput> inputs) {
    // Keep what was already applied; merge the rest by time.
    std::vector<ScriptedInput> pending(m_script.begin() + static_cast<std::ptrdiff_t>(m_nextScripted), m_script.end());
    pending.insert(pending.end(), inputs.begin(), inputs.end());
    std::stable_sort(pending.begin(), pending.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.atSeconds < b.atSeconds; });
    m_script = std::move(pending);
    m_nextScripted = 0;
}

void HeadlessHost::ApplyScriptUpTo(double seconds) {
    Input& input = m_engine->GetInput();
    while (m_nextScripted < m_script.size() && m_script[m_nextScripted].atSeconds <= seconds + kScriptSlack) {
        const ScriptedInput& s = m_script[m_nextScripted++];
        switch (s.kind) {
            case ScriptedInput::Kind::PointerDown: input.PointerDown(s.pointerId, s.position); break;
            case ScriptedInput::Kind::PointerMove: input.PointerMove(s.pointerId, s.position); break;
            case ScriptedInput::Kind::PointerUp: input.PointerUp(s.pointerId, s.position); break;
            case ScriptedInput::Kind::KeyDown: input.KeyDown(s.key); break;
            case ScriptedInput::Kind::KeyUp: input.KeyUp(s.key); break;
            case ScriptedInput::Kind::Text: input.TextTyped(s.text); break;
            case ScriptedInput::Kind::FocusLost: m_engine->SetFocus(false); break;
            case ScriptedInput::Kind::FocusGained: m_engine->SetFocus(true); break;
        }
    }
}

void HeadlessHost::StepFrame() {
    // With the fixed step the clock is frames times step, not a running sum, so it
    // never drifts.
    const double next = frameStep ? m_virtualTime + std::max(0.0, frameStep(m_frames))
                                  : static_cast<double>(m_frames + 1) * m_options.fixedStep;
    m_engine->GetInput().BeginFrame();
    ApplyScriptUpTo(next);
    if (beforeFrame) beforeFrame();
    m_engine->GetTime().SetPresentLead(presentLead);
    m_engine->RunFrame(next - m_virtualTime);
    m_virtualTime = next;
    ++m_frames;
    if (afterFrame) afterFrame();
}

long long HeadlessHost::Run(long long maxFrames, const std::function<bool()>& stopWhen) {
    long long ran = 0;
    while ((maxFrames < 0 || ran < maxFrames) && !m_engine->QuitRequested() && !StopRequest::Requested()) {
        StepFrame();
        ++ran;
        if (stopWhen && stopWhen()) break;
    }
    return ran;
}

void HeadlessHost::RunUntil(double seconds) {
    do {
        StepFrame();
    } while (m_virtualTime + kScriptSlack < seconds && !m_engine->QuitRequested());
}

void HeadlessHost::DrawFrame() {
    if (!m_renderer) return;
    m_drawList.Clear();
    RenderSystem::Build(m_engine->GetWorld(), m_engine->GetInput().Screen(), m_drawList);
    m_ui->Build(m_drawList);
    m_renderDevice->Render(m_drawList, RenderSystem::BackgroundColor(m_engine->GetWorld()));
    // SDL batches draw calls; flushing makes the software renderer finish the frame.
    SDL_RenderFlush(m_renderer);
}

bool HeadlessHost::SaveScreenshot(const std::string& path) {
    if (!m_renderer) {
        PlatformLog::Error("Headless: no renderer, cannot save " + path);
        return false;
    }
    DrawFrame();
    return m_renderDevice->SavePng(path);
}

}  // namespace mivo
