#include "busywait.h"

#include <string>
#include <thread>

namespace host {

namespace {

void Pause(std::chrono::milliseconds pause)
{
    const BusyWaiting& waiting = busyWaiting();
    if (waiting.keepAlive)
        waiting.keepAlive(pause);
    else
        std::this_thread::sleep_for(pause);
}

}  // namespace

BusyWaiting& busyWaiting()
{
    static BusyWaiting waiting;
    return waiting;
}

void CallWhenFree(std::string_view member, const std::function<bool()>& attempt)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    while (!attempt()) {
        const BusyWaiting& waiting = busyWaiting();
        if (waiting.stopRequested && waiting.stopRequested())
            throw HostBusy("CAD プログラムの応答を待つのを中止しました（「" + std::string(member) + "」）。");
        if (Clock::now() - start >= waiting.limit) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(waiting.limit).count();
            throw HostBusy("CAD プログラムが応答しません。" + std::to_string(seconds) + " 秒待ちましたが、「"
                           + std::string(member)
                           + "」を受け付けませんでした。CAD "
                             "プログラムのコマンドやダイアログを終えてから、もう一度実行してください。");
        }
        Pause(waiting.step);
    }
}

void WaitUntilQuiescent(AcadApplication& application)
{
    const std::shared_ptr<AcadState> state = application.GetAcadState();
    if (!state)
        return;
    CallWhenFree("IsQuiescent", [&] { return state->IsQuiescent(); });
}

}  // namespace host
