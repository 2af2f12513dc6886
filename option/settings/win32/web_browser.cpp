/*
 * Hosts the platform's web browser control inside a window through OLE. BeginOle starts OLE on the
 * calling thread. Create makes a Site that answers as client site, in-place site and frame,
 * creates the control, hands it the site and activates it in place over the given rectangle.
 * Navigate and LocationUrl reach the control through its dispatch and browser interfaces, and
 * Destroy closes it and drops the site. EngineAvailable only tests that the HTML document class
 * can be created, and EndOle ends OLE only when BeginOle had started it.
 */
#include "option/settings/win32/web_browser.h"

#include <exdisp.h>
#include <ole2.h>

#include <vector>

namespace zuno::option::win32 {
namespace {

// The platform's web browser control and its automation interface.
constexpr CLSID kWebBrowserClass = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
constexpr IID kWebBrowser2 = {
    0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
constexpr DISPID kNavigate = 0x68;
// The platform's HTML document: the engine the control draws pages with.
constexpr CLSID kHtmlDocumentClass = {
    0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};

// The object's interface `id` as an owner; empty when it has none.
template <typename T>
ComPtr<T> Query(IUnknown* object, REFIID id) {
  // The pointer QueryInterface fills in already carries a reference. A null object or a failed
  // query gives an empty result.
  void* raw = nullptr;
  if (object == nullptr || FAILED(object->QueryInterface(id, &raw))) return {};
  return ComPtr<T>(static_cast<T*>(raw));
}

std::wstring Wide(const std::string& text) {
  // The first call only measures, and its count includes the terminator: "abc" gives 4.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  // A conversion that fails yields an empty string.
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
  // Drops the terminator that the second call wrote, so "abc" ends as 3 characters.
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

// Whether this program's user-interface thread has OLE from us.
bool oleBegun = false;

bool BeginOle() {
  // A failed OleInitialize leaves oleBegun false, so the next call tries again. A success, which
  // includes S_FALSE for an already initialized thread, is remembered, and later calls do nothing.
  if (!oleBegun) oleBegun = SUCCEEDED(OleInitialize(nullptr));
  return oleBegun;
}

}  // namespace

void EndOle() {
  // Undoes only an initialization that BeginOle recorded. A second call does nothing.
  if (oleBegun) OleUninitialize();
  oleBegun = false;
}

// The container's side of the control: one object answering as the control's client site,
// its in-place site and its frame. It lives while anyone holds a reference: the WebBrowser
// holds one, the control those it takes.
class WebBrowser::Site : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
 public:
  // The parent and the rectangle are kept for GetWindow and GetWindowContext.
  Site(HWND parent, const RECT& rect) : parent_(parent), rect_(rect) {}
  virtual ~Site() = default;

  // The control, held through its IOleObject. Create sets it, Destroy closes and resets it, and
  // created() tests it.
  ComPtr<IOleObject> object;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // Every interface asked for is this one object, cast to the base that carries it. IOleWindow
    // maps to the site and IOleInPlaceUIWindow to the frame, and GetWindow serves both.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
      *out = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite))
      *out = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(riid, IID_IOleInPlaceUIWindow) || IsEqualIID(riid, IID_IOleInPlaceFrame))
      *out = static_cast<IOleInPlaceFrame*>(this);
    else
      return E_NOINTERFACE;
    // A successful query adds a reference, which the caller releases.
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The object deletes itself when the count reaches zero. It starts at 1, for the reference
    // that the creating WebBrowser takes.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  // Out parameters are nulled even on failure, so the caller never reads an uninitialized pointer.
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** container) override {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow (of both the site and the frame)
  STDMETHODIMP GetWindow(HWND* window) override {
    // Both the site and the frame report the parent given to Create.
    if (window == nullptr) return E_POINTER;
    *window = parent_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  // The control asks here where it sits. The frame is this object, with a reference added for the
  // caller. There is no separate document window, and both position and clip are Create's
  // rectangle.
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
    if (frame) {
      *frame = static_cast<IOleInPlaceFrame*>(this);
      AddRef();
    }
    if (document) *document = nullptr;
    if (position) *position = rect_;
    if (clip) *clip = rect_;
    if (info) {
      info->fMDIApp = FALSE;
      // The frame window reported is the top-level window that holds the page.
      info->hwndFrame = GetAncestor(parent_, GA_ROOT);
      info->haccel = nullptr;
      info->cAccelEntries = 0;
    }
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleInPlaceUIWindow and IOleInPlaceFrame: no menus, tool space or status line.
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  // S_FALSE: this container claims no keys as accelerators, so the control keeps them.
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  const RECT& rect() const { return rect_; }

 private:
  HWND parent_;
  RECT rect_;
  // Starts at one for the ComPtr that Create wraps the new site in.
  ULONG references_ = 1;
};

WebBrowser::WebBrowser() = default;
WebBrowser::~WebBrowser() { Destroy(); }

// Creates an HTML document object and releases it at once. Success means the engine the control
// draws with is installed. The OLE started here stays for any later Create.
bool WebBrowser::EngineAvailable() {
  void* document = nullptr;
  if (!BeginOle() ||
      FAILED(CoCreateInstance(kHtmlDocumentClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                              &document)) ||
      document == nullptr)
    return false;
  static_cast<IUnknown*>(document)->Release();
  return true;
}

// True only while the site exists and still holds the control. It is false after Destroy or a
// failed Create.
bool WebBrowser::created() const { return site_ && site_.Get()->object; }

bool WebBrowser::Create(HWND parent, const RECT& rect) {
  // Any earlier control is torn down first, so Create can be called again.
  Destroy();
  if (!BeginOle()) return false;
  // The site exists before the control, so every failure path below can go through Destroy.
  site_ = ComPtr<Site>(new Site(parent, rect));
  Site* site = site_.Get();
  void* object = nullptr;
  if (FAILED(CoCreateInstance(kWebBrowserClass, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              &object)) ||
      object == nullptr) {
    Destroy();
    return false;
  }
  // From here Destroy also closes the control when a later step fails.
  site->object = ComPtr<IOleObject>(static_cast<IOleObject*>(object));
  RECT place = rect;
  IOleClientSite* client = static_cast<IOleClientSite*>(site);
  // The control needs its site before in-place activation, which asks the site through
  // GetWindowContext for the window and rectangle.
  if (FAILED(site->object.Get()->SetClientSite(client)) ||
      FAILED(site->object.Get()->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, client, 0, parent,
                                        &place))) {
    Destroy();
    return false;
  }
  // Sets the control's position and clip to the rectangle. A control without IOleInPlaceObject
  // keeps what activation gave it.
  if (const ComPtr<IOleInPlaceObject> inPlace =
          Query<IOleInPlaceObject>(site->object.Get(), IID_IOleInPlaceObject))
    inPlace.Get()->SetObjectRects(&place, &place);
  return true;
}

bool WebBrowser::Navigate(const std::string& address) {
  if (!created()) return false;
  const ComPtr<IDispatch> dispatch = Query<IDispatch>(site_.Get()->object.Get(), IID_IDispatch);
  if (!dispatch) return false;
  // Arguments go in reverse: headers, post data, target frame, flags, then the address.
  VARIANT arguments[5];
  for (VARIANT& argument : arguments) VariantInit(&argument);
  // Index 4 holds the first argument, the address. The other four stay VT_EMPTY and are passed as
  // unset.
  arguments[4].vt = VT_BSTR;
  arguments[4].bstrVal = SysAllocString(Wide(address).c_str());
  // Five positional arguments and no named ones.
  DISPPARAMS parameters{arguments, nullptr, 5, 0};
  const HRESULT result =
      dispatch.Get()->Invoke(kNavigate, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters,
                             nullptr, nullptr, nullptr);
  // Frees the string allocated above. The empty variants hold nothing to free.
  VariantClear(&arguments[4]);
  // Only tells whether the call returned success.
  return SUCCEEDED(result);
}

std::string WebBrowser::LocationUrl() const {
  if (!created()) return {};
  const ComPtr<IWebBrowser2> browser = Query<IWebBrowser2>(site_.Get()->object.Get(), kWebBrowser2);
  if (!browser) return {};
  BSTR url = nullptr;
  std::string text;
  if (SUCCEEDED(browser.Get()->get_LocationURL(&url)) && url) {
    // The length counts the terminator, so a length of 1 is an empty URL and leaves text empty.
    const int length = WideCharToMultiByte(CP_ACP, 0, url, -1, nullptr, 0, nullptr, nullptr);
    if (length > 1) {
      std::vector<char> bytes(static_cast<std::size_t>(length));
      WideCharToMultiByte(CP_ACP, 0, url, -1, bytes.data(), length, nullptr, nullptr);
      text.assign(bytes.data());
    }
    // The string the control returned is freed here, after the copy.
    SysFreeString(url);
  }
  return text;
}

void WebBrowser::Destroy() {
  if (!site_) return;
  if (IOleObject* object = site_.Get()->object.Get()) {
    // Closes the control without saving, then takes the site from it so that it releases its
    // references to the site.
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    site_.Get()->object.Reset();
  }
  // Our reference; the site goes when the control has let go of its own too.
  site_.Reset();
}

}  // namespace zuno::option::win32
