#pragma once
// Calls into an automation object by member name: GetIDsOfNames, then Invoke.
// Every failure throws host::HostError whose text names the member, gives the
// HRESULT in hex and, where the server filled one in, its EXCEPINFO description.
// A call that a busy CAD program turns away is made again (host::CallWhenFree);
// past the limit it throws host::HostBusy.

#include "host/automation.h"
#include "win/comresources.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

class LateBound {
public:
    explicit LateBound(ComPtr<IDispatch> object);

    Variant get(std::u16string_view member) const;
    // The value goes in as the one named argument DISPID_PROPERTYPUT.
    void put(std::u16string_view member, Variant value) const;
    // Arguments in the order the member declares them.
    Variant call(std::u16string_view member, std::vector<Variant> arguments = {}) const;
    // Whether the object knows the member at all.
    bool has(std::u16string_view member) const;

    // The same object through the interface `iid`; null where the object does not answer
    // it (E_NOINTERFACE). `name` names the interface in the error of any other failure.
    ComPtr<IDispatch> query(const IID& iid, std::u16string_view name) const;
    const ComPtr<IDispatch>& object() const { return object_; }

private:
    HRESULT idOf(std::u16string_view member, DISPID& id) const;
    Variant invoke(std::u16string_view member, WORD flags, std::vector<Variant>& arguments) const;

    ComPtr<IDispatch> object_;
};

// The result of a call that a busy program turned away: it was not run.
bool TurnedAway(HRESULT result);
// Runs `call` until the program takes it and returns its result; throws host::HostBusy
// naming `member` once the limit has passed or the user stopped the wait.
HRESULT CallWhenFree(std::u16string_view member, const std::function<HRESULT()>& call);

// The error of a failed call or query of `member`; `serverCode` is the server's own
// code (EXCEPINFO scode) when it differs from the result.
[[noreturn]] void ThrowHostError(std::u16string_view member, HRESULT result, std::u16string_view description = {},
                                 HRESULT serverCode = S_OK);

std::string Utf8(std::u16string_view text);

}  // namespace win
