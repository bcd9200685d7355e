#pragma once
// Calls into an automation object by member name: GetIDsOfNames, then Invoke.
// Every failure throws host::HostError whose text names the member, gives the
// HRESULT in hex and, where the server filled one in, its EXCEPINFO description.

#include "host/automation.h"
#include "win/comresources.h"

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

    // The same object through the interface `iid`; `name` names it in the error.
    ComPtr<IDispatch> query(const IID& iid, std::u16string_view name) const;

private:
    Variant invoke(std::u16string_view member, WORD flags, std::vector<Variant>& arguments) const;

    ComPtr<IDispatch> object_;
};

// The error of a failed call or query of `member`; `serverCode` is the server's own
// code (EXCEPINFO scode) when it differs from the result.
[[noreturn]] void ThrowHostError(std::u16string_view member, HRESULT result, std::u16string_view description = {},
                                 HRESULT serverCode = S_OK);

std::string Utf8(std::u16string_view text);

}  // namespace win
