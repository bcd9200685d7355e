/*
 * Turns a member name and a list of Variants into IDispatch calls and failed results into
 * exceptions. Property reads, property writes and method calls all pass through LateBound::invoke,
 * which looks up the member's ID and then invokes it. Calls into the program run under
 * CallWhenFree, which repeats them while the program turns them away. What still fails goes to
 * ThrowHostError, which picks the exception type by whether the program could be reached.
 */
#include "latebinding.h"

#include "host/busywait.h"

#include <cstdio>

namespace win {

namespace {

// The system's text for a result that came without a description of the server's.
std::u16string SystemText(HRESULT result)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, DWORD(result), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (length > 0 && buffer)
        text.assign(reinterpret_cast<const char16_t*>(buffer), length);
    LocalFree(buffer);
    // System messages end in a line break, which would split the error text.
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' '))
        text.pop_back();
    return text;
}

std::string Hex(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// The call did not reach a program that could answer it: the program stayed busy, or it or
// its objects have gone (RPC_E_*, the RPC_S_* errors of the system, CO_E_*).
bool Unreachable(HRESULT result)
{
    // HRESULT_CODE keeps the low 16 bits. 0x800706BA has the Win32 facility and code 0x6BA, 1722,
    // which lies between 1700 and 1999 and so counts as unreachable; 0x80070005, access denied,
    // has code 5 and does not.
    const int code = HRESULT_CODE(result);
    switch (HRESULT_FACILITY(result)) {
    case FACILITY_RPC:
        return FAILED(result);
    case FACILITY_WIN32:
        return code >= RPC_S_INVALID_STRING_BINDING && code < 2000;
    case FACILITY_ITF:
        return (code & 0xFFF0) == 0x01F0;  // CO_E_FIRST .. CO_E_LAST
    default:
        return false;
    }
}

}  // namespace

bool TurnedAway(HRESULT result)
{
    return result == RPC_E_SERVERCALL_RETRYLATER || result == RPC_E_CALL_REJECTED;
}

HRESULT CallWhenFree(std::u16string_view member, const std::function<HRESULT()>& call)
{
    HRESULT result = S_OK;
    // True means only that the program took the call. A call that was taken and failed also ends
    // the loop, and its HRESULT goes back to the caller to judge.
    host::CallWhenFree(Utf8(member), [&] { return !TurnedAway(result = call()); });
    return result;
}

std::string Utf8(std::u16string_view text)
{
    if (text.empty())
        return {};
    const auto* units = reinterpret_cast<const wchar_t*>(text.data());
    // The first call only measures. The length is passed explicitly because a view need not end in
    // a null, so the size counts no terminator either.
    const int size = WideCharToMultiByte(CP_UTF8, 0, units, int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, units, int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

void ThrowHostError(std::u16string_view member, HRESULT result, std::u16string_view description, HRESULT serverCode)
{
    const std::u16string detail = description.empty() ? SystemText(result) : std::u16string(description);
    std::string text = "CAD の「" + Utf8(member) + "」が失敗しました（HRESULT " + Hex(result);
    // The server's code is added only when it says something new; S_OK means that none was filled
    // in.
    if (serverCode != S_OK && serverCode != result)
        text += "、" + Hex(serverCode);
    text += "）";
    if (!detail.empty())
        text += "：" + Utf8(detail);
    // Either code can show that the program is gone, so both are tested.
    if (Unreachable(result) || Unreachable(serverCode))
        throw host::HostUnreachable(text);
    throw host::HostError(text);
}

LateBound::LateBound(ComPtr<IDispatch> object) : object_(std::move(object))
{
}

Variant LateBound::get(std::u16string_view member) const
{
    std::vector<Variant> none;
    return invoke(member, DISPATCH_PROPERTYGET, none);
}

void LateBound::put(std::u16string_view member, Variant value) const
{
    std::vector<Variant> arguments;
    arguments.push_back(std::move(value));
    invoke(member, DISPATCH_PROPERTYPUT, arguments);
}

Variant LateBound::call(std::u16string_view member, std::vector<Variant> arguments) const
{
    return invoke(member, DISPATCH_METHOD, arguments);
}

bool LateBound::has(std::u16string_view member) const
{
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = CallWhenFree(member, [&] { return idOf(member, id); });
    if (hr == DISP_E_UNKNOWNNAME || hr == DISP_E_MEMBERNOTFOUND)
        return false;
    if (FAILED(hr))
        ThrowHostError(member, hr);
    return true;
}

ComPtr<IDispatch> LateBound::query(const IID& iid, std::u16string_view name) const
{
    ComPtr<IDispatch> result;
    const std::u16string member = u"QueryInterface " + std::u16string(name);
    const HRESULT hr = CallWhenFree(member, [&] { return object_->QueryInterface(iid, result.putVoid()); });
    if (hr == E_NOINTERFACE)
        return {};
    if (FAILED(hr))
        ThrowHostError(member, hr);
    return result;
}

HRESULT LateBound::idOf(std::u16string_view member, DISPID& id) const
{
    // GetIDsOfNames takes a null-terminated, non-const string, and a view promises neither, hence
    // the copy.
    std::u16string name(member);
    auto* names = reinterpret_cast<LPOLESTR>(name.data());
    return object_->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
}

Variant LateBound::invoke(std::u16string_view member, WORD flags, std::vector<Variant>& arguments) const
{
    // DISPPARAMS takes the arguments last first.
    std::vector<VARIANT> reversed;
    reversed.reserve(arguments.size());
    // For arguments (a, b) the array holds b, then a. The copies share their BSTRs and arrays with
    // the originals, so they must not be cleared here, and `arguments` must stay unchanged until
    // the call is over.
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
        reversed.push_back(*it->get());  // shallow: `arguments` keeps ownership
    // A property write must label its value with this ID. The parameters hold only its address, so
    // it has to live as long as they do.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{reversed.data(), nullptr, UINT(reversed.size()), 0};
    if (flags == DISPATCH_PROPERTYPUT) {
        parameters.rgdispidNamedArgs = &putId;
        parameters.cNamedArgs = 1;
    }

    DISPID id = DISPID_UNKNOWN;
    bool named = false;
    Variant result;
    ExcepInfo exception;
    UINT badArgument = 0;
    // Both steps are one call for the limit: a busy program may turn either away.
    const HRESULT hr = CallWhenFree(member, [&] {
        // Once the ID is found, a retry goes straight to Invoke; if the lookup was turned away,
        // the next attempt repeats it.
        if (!named) {
            const HRESULT found = idOf(member, id);
            if (FAILED(found))
                return found;
            named = true;
        }
        return object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                               flags == DISPATCH_PROPERTYPUT ? nullptr : result.put(), exception.get(), &badArgument);
    });
    // The lookup fills in no EXCEPINFO, so its error carries the result alone.
    if (FAILED(hr) && !named)
        ThrowHostError(member, hr);
    if (FAILED(hr)) {
        // Must come before the description is read, since a server may leave the texts empty until
        // asked.
        exception.complete();
        ThrowHostError(member, hr, exception.description(), exception.code());
    }
    return result;
}

}  // namespace win
