#pragma once
// Owners of COM resources: interface pointers, BSTRs, VARIANTs, SAFEARRAYs and the
// texts of an EXCEPINFO. Each releases what it holds on every path, errors included,
// so no code of ours calls Release, SysFreeString, VariantClear or SafeArrayDestroy
// by hand.

#include <objbase.h>
#include <oleauto.h>

#include <string>
#include <string_view>
#include <utility>

namespace win {

// One reference to a COM interface.
template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr& other) : p_(other.p_)
    {
        if (p_)
            p_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) { }
    ~ComPtr() { reset(); }
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(p_, other.p_);
        return *this;
    }

    // Takes over a reference the caller owns (an interface returned by a call).
    static ComPtr adopt(T* p)
    {
        ComPtr c;
        c.p_ = p;
        return c;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For an out parameter: what was held is released first.
    T** put()
    {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    void reset()
    {
        if (p_)
            std::exchange(p_, nullptr)->Release();
    }

private:
    T* p_ = nullptr;
};

// A BSTR of our own.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text);
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) { }
    Bstr& operator=(Bstr&& other) noexcept
    {
        std::swap(b_, other.b_);
        return *this;
    }
    ~Bstr() { SysFreeString(b_); }

    BSTR get() const { return b_; }
    BSTR* put();
    BSTR release() { return std::exchange(b_, nullptr); }  ///< hands ownership over (into a VARIANT)
    std::u16string str() const { return text(b_); }

    // The text of any BSTR (null is the empty text); lengths count UTF-16 units.
    static std::u16string text(BSTR b);

private:
    BSTR b_ = nullptr;
};

// A VARIANT that is cleared when it goes.
class Variant {
public:
    Variant() { VariantInit(&v_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    Variant(Variant&& other) noexcept : Variant() { std::swap(v_, other.v_); }
    Variant& operator=(Variant&& other) noexcept
    {
        std::swap(v_, other.v_);
        return *this;
    }
    ~Variant() { VariantClear(&v_); }

    VARIANT* get() { return &v_; }
    const VARIANT* get() const { return &v_; }
    VARIANT* put()  ///< cleared first, for an out parameter
    {
        VariantClear(&v_);
        return &v_;
    }
    VARTYPE type() const { return v_.vt; }

private:
    VARIANT v_;
};

// A SAFEARRAY until it is handed into a VARIANT.
class SafeArray {
public:
    SafeArray() = default;
    explicit SafeArray(SAFEARRAY* array) : a_(array) { }
    SafeArray(const SafeArray&) = delete;
    SafeArray& operator=(const SafeArray&) = delete;
    SafeArray(SafeArray&& other) noexcept : a_(std::exchange(other.a_, nullptr)) { }
    ~SafeArray()
    {
        if (a_)
            SafeArrayDestroy(a_);
    }

    SAFEARRAY* get() const { return a_; }
    SAFEARRAY* release() { return std::exchange(a_, nullptr); }

private:
    SAFEARRAY* a_ = nullptr;
};

// Access to the elements of a SAFEARRAY for the scope of the object.
class SafeArrayData {
public:
    SafeArrayData(SAFEARRAY* array, void** data) : a_(array), ok_(SUCCEEDED(SafeArrayAccessData(array, data))) { }
    SafeArrayData(const SafeArrayData&) = delete;
    SafeArrayData& operator=(const SafeArrayData&) = delete;
    ~SafeArrayData()
    {
        if (ok_)
            SafeArrayUnaccessData(a_);
    }
    bool ok() const { return ok_; }

private:
    SAFEARRAY* a_;
    bool ok_;
};

// What a server tells about a failed call; its texts are freed with it.
class ExcepInfo {
public:
    ExcepInfo() : e_{} { }
    ExcepInfo(const ExcepInfo&) = delete;
    ExcepInfo& operator=(const ExcepInfo&) = delete;
    ~ExcepInfo();

    EXCEPINFO* get() { return &e_; }
    // Fills in the texts when the server deferred them.
    void complete();
    std::u16string description() const { return Bstr::text(e_.bstrDescription); }
    HRESULT code() const { return e_.scode; }

private:
    EXCEPINFO e_;
};

// COM on this thread in a single-threaded apartment for the life of the object;
// a thread that already has COM keeps its apartment.
class ComApartment {
public:
    ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment();

private:
    bool initialised_;
};

}  // namespace win
