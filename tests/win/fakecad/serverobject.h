#pragma once
// An automation object of the fake CAD server: IDispatch over a table of members,
// as strict as a real server. A call with the wrong number or types of arguments,
// a put without the named argument DISPID_PROPERTYPUT, a get of a member that is
// a method (or the reverse), and every failure of the member itself return
// DISP_E_EXCEPTION with an EXCEPINFO that gives the reason (scode and text).

#include <objbase.h>
#include <oleauto.h>

#include <functional>
#include <string>
#include <vector>

namespace fakecad {

// A failed call: the code and text that go into EXCEPINFO.
struct Fault {
    HRESULT code;
    std::wstring text;
};

// What an argument (or a put value) must be.
enum class ArgType {
    String,        ///< VT_BSTR
    Integer,       ///< VT_I2 or VT_I4
    Point,         ///< VT_ARRAY | VT_R8, one dimension, three elements, any lower bound
    ShortArray,    ///< VT_ARRAY | VT_I2, one dimension
    VariantArray,  ///< VT_ARRAY | VT_VARIANT, one dimension
};

enum class Access { Get, GetPut, Method };

using Arguments = std::vector<const VARIANT*>;  // in the order the member declares them
using Handler = std::function<void(const Arguments& arguments, VARIANT& result)>;

struct Member {
    std::wstring name;
    Access access;
    std::vector<ArgType> arguments;  ///< a method's arguments; for GetPut the put value
    Handler run;                     ///< a get or a method
    Handler put = {};                ///< GetPut only; the value is arguments[0]
};

class ServerObject : public IDispatch {
public:
    // `dualInterface`: the interface the object also answers QueryInterface for.
    explicit ServerObject(std::vector<Member> members, const IID* dualInterface = nullptr);
    virtual ~ServerObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT* badArgument) override;

private:
    void check(const Member& member, WORD flags, const DISPPARAMS& parameters, Arguments& arguments) const;

    ULONG references_ = 1;
    std::vector<Member> members_;
    const IID* dual_;
};

// Values in and out.
std::wstring StringArg(const VARIANT& value);
long IntegerArg(const VARIANT& value);
void PointArg(const VARIANT& value, double (&point)[3]);
void SetString(VARIANT& result, const std::wstring& text);
void SetInteger(VARIANT& result, long value);
void SetBool(VARIANT& result, bool value);  ///< VT_BOOL
// A point with the given lower bound: clients must take the bounds as they come.
void SetPoint(VARIANT& result, const double (&point)[3], LONG lowerBound);
// Hands `object` over to the result (the caller's reference).
void SetObject(VARIANT& result, IDispatch* object);

}  // namespace fakecad
