/*
 * Puts the program's class and type library into the registry under HKEY_CLASSES_ROOT, and takes
 * them out again. RegisterServer writes the program identifier and class keys through SetValue,
 * then has RegisterTypeLibrary build a .tlb file and register it. A step runs only while the
 * result so far is a success, so the caller gets the first failure, and what was written before it
 * stays in place. UnregisterServer deletes the same keys, so the key names in the two functions
 * must stay in step.
 */
#include "registration.h"

#include "fakecadids.h"

#include <objbase.h>
#include <oleauto.h>

namespace fakecad {

namespace {

std::wstring GuidText(const GUID& id)
{
    // A GUID in braces takes 38 characters plus the terminator, 39 in all, so 40 is enough.
    wchar_t text[40];
    StringFromGUID2(id, text, 40);
    return text;
}

// Creates the key, with any missing parents, or opens the existing one, and overwrites the value,
// so registering twice works. A null name sets the key's default value.
HRESULT SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    HKEY handle = nullptr;
    LONG status = RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr);
    if (status == ERROR_SUCCESS) {
        // The size is in bytes and includes the terminator: "abc" gives (3 + 1) * 2 = 8.
        status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                DWORD((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    }
    return HRESULT_FROM_WIN32(status);
}

template <class T> void ReleaseAll(T*& p)
{
    // A pointer is still null when an earlier step failed, so cleanup can run on every path.
    if (p)
        p->Release();
    p = nullptr;
}

// One interface deriving from IDispatch, flagged dual; its members are reached by name.
HRESULT AddDualInterface(ICreateTypeLib2* library, ITypeInfo* dispatch, const wchar_t* name, const IID& iid)
{
    ICreateTypeInfo* info = nullptr;
    HRESULT hr = library->CreateTypeInfo(const_cast<LPOLESTR>(name), TKIND_INTERFACE, &info);
    HREFTYPE base = 0;
    if (SUCCEEDED(hr))
        hr = info->SetGuid(iid);
    // RegisterTypeLib writes interface entries only for Automation-compatible interfaces; without
    // these flags COM would find no marshaler for the interface in another process.
    if (SUCCEEDED(hr))
        hr = info->SetTypeFlags(TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION);
    if (SUCCEEDED(hr))
        hr = info->AddRefTypeInfo(dispatch, &base);
    if (SUCCEEDED(hr))
        hr = info->AddImplType(0, base);
    if (SUCCEEDED(hr))
        hr = info->LayOut();
    ReleaseAll(info);
    return hr;
}

HRESULT RegisterTypeLibrary(const Identity& identity, const std::wstring& path)
{
    ITypeLib* standard = nullptr;
    ITypeInfo* dispatch = nullptr;
    ICreateTypeLib2* library = nullptr;
    ITypeLib* built = nullptr;
    // The standard OLE library supplies the description of IDispatch that both interfaces derive
    // from.
    HRESULT hr = LoadRegTypeLib(IID_StdOle, 2, 0, 0, &standard);
    if (SUCCEEDED(hr))
        hr = standard->GetTypeInfoOfGuid(IID_IDispatch, &dispatch);
    if (SUCCEEDED(hr))
        hr = CreateTypeLib2(SYS_WIN64, path.c_str(), &library);
    if (SUCCEEDED(hr))
        hr = library->SetGuid(identity.typeLibrary);
    if (SUCCEEDED(hr))
        hr = library->SetName(const_cast<LPOLESTR>(L"FakeCad"));
    if (SUCCEEDED(hr))
        hr = library->SetVersion(1, 0);
    if (SUCCEEDED(hr))
        hr = AddDualInterface(library, dispatch, L"IAcadApplication", identity.applicationIid);
    if (SUCCEEDED(hr))
        hr = AddDualInterface(library, dispatch, L"IAcadText", identity.textIid);
    if (SUCCEEDED(hr))
        hr = library->SaveAllChanges();
    ReleaseAll(library);
    // REGKIND_NONE only loads the saved file; the explicit call below does the registering.
    if (SUCCEEDED(hr))
        hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &built);
    if (SUCCEEDED(hr))
        hr = RegisterTypeLib(built, const_cast<OLECHAR*>(path.c_str()), nullptr);
    ReleaseAll(built);
    ReleaseAll(dispatch);
    ReleaseAll(standard);
    return hr;
}

}  // namespace

HRESULT RegisterServer(const Identity& identity, const std::wstring& executable)
{
    const std::wstring clsid = GuidText(identity.applicationClass);
    const std::wstring progId = identity.progId;
    const std::wstring name = L"Fake CAD application (Pelko tests)";
    const std::wstring option = identity.option;
    // The quotes keep a path with spaces together as one argument.
    const std::wstring command = L"\"" + executable + L"\"" + (option.empty() ? L"" : L" " + option);
    HRESULT hr = SetValue(progId, nullptr, name);
    if (SUCCEEDED(hr))
        hr = SetValue(progId + L"\\CLSID", nullptr, clsid);
    if (SUCCEEDED(hr))
        hr = SetValue(L"CLSID\\" + clsid, nullptr, name);
    if (SUCCEEDED(hr))
        hr = SetValue(L"CLSID\\" + clsid + L"\\ProgID", nullptr, progId);
    if (SUCCEEDED(hr))
        hr = SetValue(L"CLSID\\" + clsid + L"\\LocalServer32", nullptr, command);
    if (SUCCEEDED(hr)) {
        // A file name per option keeps one program's library from overwriting the other's.
        const size_t dot = executable.find_last_of(L'.');
        // fakecad.tlb, fakecad-other.tlb
        const std::wstring suffix = option.empty() ? L"" : L"-" + option.substr(1);
        hr = RegisterTypeLibrary(identity, executable.substr(0, dot) + suffix + L".tlb");
    }
    return hr;
}

HRESULT UnregisterServer(const Identity& identity)
{
    const std::wstring clsid = GuidText(identity.applicationClass);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, identity.progId);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + clsid).c_str());
    // Version 1.0 and SYS_WIN64 must match what RegisterTypeLibrary built.
    const HRESULT hr = UnRegisterTypeLib(identity.typeLibrary, 1, 0, 0, SYS_WIN64);
    // An absent library counts as success, so unregistering twice works.
    return hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_LIBNOTREGISTERED ? S_OK : hr;
}

}  // namespace fakecad
