/*
 * Puts a word list on the clipboard and has Word or Excel, created through COM, paste it into a
 * new document or workbook. ExportWordsToWord and ExportWordsToExcel must set the clipboard before
 * they run OpenInWord or OpenInExcel, which paste whatever it holds. Those two enter COM, create
 * the application, disable the owner window and drive the application by member name through
 * Invoke, which turns a failed call into a TAutomationError. Their catch blocks show that error
 * and shut the application down. It is made visible only after its document is filled.
 */
#include "review/win32/UWordListAutomation.h"

#include <windows.h>
// The automation declarations need those of windows.h.
#include <ole2.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Norvik::Review::Win32 {

namespace {

// ---- Clipboard --------------------------------------------------------------------------------

// Another program may hold the clipboard for a moment.
bool OpenClipboardPatiently(HWND Owner) {
  // Twenty tries with 10 ms between them: the calling thread blocks for roughly 200 ms before this
  // gives up.
  for (int Attempt = 0; Attempt < 20; ++Attempt) {
    if (OpenClipboard(Owner)) return true;
    Sleep(10);
  }
  return false;
}

// ---- Automation -------------------------------------------------------------------------------

// An automation call that failed, with the message the user is shown.
struct TAutomationError {
  std::wstring Message;
};

std::wstring SystemMessage(HRESULT Code) {
  wchar_t* Buffer = nullptr;
  // With ALLOCATE_BUFFER the buffer argument is really the address of a pointer, hence the cast,
  // and the text must go back through LocalFree. IGNORE_INSERTS is needed because no insert
  // arguments are passed.
  const DWORD Length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(Code), 0, reinterpret_cast<wchar_t*>(&Buffer), 0, nullptr);
  std::wstring Text;
  if (Length > 0 && Buffer) Text.assign(Buffer, Length);
  if (Buffer) LocalFree(Buffer);
  // System messages end in a line break, which would show as blank space in the box or split a
  // message that gets a member name appended.
  while (!Text.empty() && (Text.back() == L'\n' || Text.back() == L'\r' || Text.back() == L' ')) {
    Text.pop_back();
  }
  if (Text.empty()) {
    wchar_t Hex[32];
    // The longest result is 27 characters and a terminator, which fits the 32 of Hex.
    wsprintfW(Hex, L"Automation error 0x%08X", static_cast<unsigned>(Code));
    Text = Hex;
  }
  return Text;
}

// An owned reference to a dispatch interface.
class TDispatch {
 public:
  TDispatch() = default;
  // Takes over the caller's reference without AddRef; Reset gives it back.
  explicit TDispatch(IDispatch* Object) noexcept : Object_(Object) {}
  ~TDispatch() { Reset(); }
  TDispatch(TDispatch&& Other) noexcept : Object_(std::exchange(Other.Object_, nullptr)) {}
  TDispatch& operator=(TDispatch&& Other) noexcept {
    if (this != &Other) {
      Reset();
      Object_ = std::exchange(Other.Object_, nullptr);
    }
    return *this;
  }
  TDispatch(const TDispatch&) = delete;
  TDispatch& operator=(const TDispatch&) = delete;

  void Reset() noexcept {
    // The field is cleared before Release runs, so the object cannot be released twice through it.
    if (Object_) std::exchange(Object_, nullptr)->Release();
  }
  IDispatch* Get() const noexcept { return Object_; }
  explicit operator bool() const noexcept { return Object_ != nullptr; }

 private:
  IDispatch* Object_ = nullptr;
};

// A VARIANT that clears itself.
struct TVariant {
  VARIANT V;
  // VariantClear reads the type tag, so the VARIANT has to be valid even if no call ever fills it.
  TVariant() noexcept { VariantInit(&V); }
  ~TVariant() { VariantClear(&V); }
  TVariant(const TVariant&) = delete;
  TVariant& operator=(const TVariant&) = delete;
};

// Argument values in the order of the call; Invoke wants them the other way round.
struct TArg {
  VARTYPE Type;
  LONG Int = 0;
  // Borrowed: the text must outlive the call to Invoke, which copies it into a BSTR.
  const wchar_t* Text = nullptr;
};
TArg Int(LONG Value) { return {VT_I4, Value, nullptr}; }
// An automation True is -1 (VARIANT_TRUE), not 1.
TArg Bool(bool Value) { return {VT_BOOL, Value ? -1 : 0, nullptr}; }
TArg Str(const wchar_t* Value) { return {VT_BSTR, 0, Value}; }

// Method calls that read a result are made as automation clients make them: method, or property
// read when the member is a property, so both kinds of server answer.
enum class TCall : WORD {
  Method = DISPATCH_METHOD,
  MethodRead = DISPATCH_METHOD | DISPATCH_PROPERTYGET,
  Read = DISPATCH_PROPERTYGET,
  Write = DISPATCH_PROPERTYPUT,
};

// Looks the member up by name on each call, then runs it. Result may be null when no answer is
// wanted; otherwise the caller initialises and clears it. Any failure leaves as a
// TAutomationError.
void Invoke(IDispatch* Object, const wchar_t* Name, TCall Kind, std::initializer_list<TArg> Args,
            VARIANT* Result) {
  DISPID Id = DISPID_UNKNOWN;
  auto* NamePtr = const_cast<LPOLESTR>(Name);
  HRESULT Hr = Object->GetIDsOfNames(IID_NULL, &NamePtr, 1, LOCALE_USER_DEFAULT, &Id);
  if (FAILED(Hr)) throw TAutomationError{SystemMessage(Hr) + L" (" + Name + L")"};

  std::vector<VARIANT> Values(Args.size());
  // Filled from the back: for Cells(1, 2) the 2 lands in Values[0] and the 1 in Values[1].
  std::size_t Index = Args.size();
  for (const TArg& Arg : Args) {
    VARIANT& V = Values[--Index];
    VariantInit(&V);
    V.vt = Arg.Type;
    if (Arg.Type == VT_I4) V.lVal = Arg.Int;
    if (Arg.Type == VT_BOOL) V.boolVal = static_cast<VARIANT_BOOL>(Arg.Int);
    if (Arg.Type == VT_BSTR) V.bstrVal = SysAllocString(Arg.Text);
  }
  DISPPARAMS Params{Values.data(), nullptr, static_cast<UINT>(Values.size()), 0};
  // A property write must pass its new value as the named argument DISPID_PROPERTYPUT. Write sends
  // a single value, so that one is the named argument.
  DISPID PutId = DISPID_PROPERTYPUT;
  if (Kind == TCall::Write) {
    Params.rgdispidNamedArgs = &PutId;
    Params.cNamedArgs = 1;
  }
  EXCEPINFO Exception{};
  UINT ArgError = 0;
  Hr = Object->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, static_cast<WORD>(Kind), &Params, Result,
                      &Exception, &ArgError);
  // The arguments stay the caller's property, so their strings are freed here, before success or
  // failure is looked at.
  for (VARIANT& V : Values) VariantClear(&V);
  if (SUCCEEDED(Hr)) return;

  std::wstring Message;
  if (Hr == DISP_E_EXCEPTION) {
    // A server may put off filling in the description until it is asked, so this must come before
    // the strings are read.
    if (Exception.pfnDeferredFillIn) Exception.pfnDeferredFillIn(&Exception);
    if (Exception.bstrDescription) Message = Exception.bstrDescription;
    if (Message.empty()) Message = SystemMessage(Exception.scode ? Exception.scode : Hr);
    // The caller owns these three strings. Message has its own copy by now, and SysFreeString
    // accepts null.
    SysFreeString(Exception.bstrSource);
    SysFreeString(Exception.bstrDescription);
    SysFreeString(Exception.bstrHelpFile);
  } else {
    Message = SystemMessage(Hr) + L" (" + Name + L")";
  }
  throw TAutomationError{Message};
}

void Call(IDispatch* Object, const wchar_t* Name, std::initializer_list<TArg> Args = {}) {
  Invoke(Object, Name, TCall::Method, Args, nullptr);
}

void Write(IDispatch* Object, const wchar_t* Name, TArg Value) {
  Invoke(Object, Name, TCall::Write, {Value}, nullptr);
}

// The object a member gives back.
TDispatch ObjectOf(IDispatch* Object, const wchar_t* Name, TCall Kind,
                   std::initializer_list<TArg> Args = {}) {
  // Result releases its reference when this method ends, so the object returned needs one of its
  // own: AddRef in the first case, QueryInterface in the second.
  TVariant Result;
  Invoke(Object, Name, Kind, Args, &Result.V);
  IDispatch* Answer = nullptr;
  if (Result.V.vt == VT_DISPATCH && Result.V.pdispVal) {
    Answer = Result.V.pdispVal;
    Answer->AddRef();
  } else if (Result.V.vt == VT_UNKNOWN && Result.V.punkVal) {
    Result.V.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&Answer));
  }
  // Callers use the returned object without a test, so an empty answer has to be an error.
  if (!Answer) throw TAutomationError{std::wstring(Name) + L" gave no object."};
  return TDispatch(Answer);
}

TDispatch MethodObject(IDispatch* Object, const wchar_t* Name) {
  return ObjectOf(Object, Name, TCall::MethodRead);
}

TDispatch ReadObject(IDispatch* Object, const wchar_t* Name, std::initializer_list<TArg> Args) {
  return ObjectOf(Object, Name, TCall::Read, Args);
}

LONG MethodInteger(IDispatch* Object, const wchar_t* Name) {
  TVariant Result;
  Invoke(Object, Name, TCall::MethodRead, {}, &Result.V);
  // Converts in place, so a server may answer with another numeric type or a numeric string; a
  // value that does not fit a LONG is an error.
  const HRESULT Hr = VariantChangeType(&Result.V, &Result.V, 0, VT_I4);
  if (FAILED(Hr)) throw TAutomationError{SystemMessage(Hr) + L" (" + Name + L")"};
  return Result.V.lVal;
}

// COM on the host's thread for the length of one export. A host that already runs COM in the
// other apartment mode keeps it: the objects work there too, and it is not ours to end.
class TComScope {
 public:
  TComScope() : Hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~TComScope() {
    // S_FALSE, COM already running here in the same mode, counts as success and must be balanced
    // too.
    if (SUCCEEDED(Hr_)) CoUninitialize();
  }
  TComScope(const TComScope&) = delete;
  TComScope& operator=(const TComScope&) = delete;
  bool Usable() const noexcept { return SUCCEEDED(Hr_) || Hr_ == RPC_E_CHANGED_MODE; }
  HRESULT Result() const noexcept { return Hr_; }

 private:
  HRESULT Hr_;
};

// The owner takes no input while the application is driven: calls to a local server run a modal
// loop that still delivers messages, and a second export or a closed dialog must not start in
// the middle of one.
class TOwnerDisabled {
 public:
  explicit TOwnerDisabled(HWND Owner) : Owner_(Owner) { Disable(); }
  ~TOwnerDisabled() { Enable(); }
  TOwnerDisabled(const TOwnerDisabled&) = delete;
  TOwnerDisabled& operator=(const TOwnerDisabled&) = delete;
  void Disable() noexcept {
    // An owner that is already disabled is left alone and not recorded, so Enable never switches
    // on a window that something else disabled.
    if (!Disabled_ && Owner_ && IsWindowEnabled(Owner_)) {
      EnableWindow(Owner_, FALSE);
      Disabled_ = true;
    }
  }
  void Enable() noexcept {
    if (Disabled_) {
      EnableWindow(Owner_, TRUE);
      Disabled_ = false;
    }
  }

 private:
  HWND Owner_;
  bool Disabled_ = false;
};

void ShowError(HWND Owner, const std::u16string& Caption, const std::wstring& Message) {
  // The cast holds because wchar_t is a 16-bit UTF-16 unit on Windows, like char16_t.
  MessageBoxW(Owner, Message.c_str(), reinterpret_cast<const wchar_t*>(Caption.c_str()),
              MB_OK | MB_ICONERROR);
}

// The application object; an error naming the ProgID when it cannot be had. Null (and no
// message) when what was created has no dispatch interface.
TDispatch CreateApplication(const wchar_t* ProgId) {
  CLSID Clsid{};
  HRESULT Hr = CLSIDFromProgID(ProgId, &Clsid);
  IUnknown* Unknown = nullptr;
  if (SUCCEEDED(Hr)) {
    Hr = CoCreateInstance(Clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                          reinterpret_cast<void**>(&Unknown));
  }
  if (FAILED(Hr) || !Unknown) {
    throw TAutomationError{std::wstring(L"The automation object \"") + ProgId +
                           L"\" could not be created: " + SystemMessage(FAILED(Hr) ? Hr : E_FAIL)};
  }
  IDispatch* Dispatch = nullptr;
  if (FAILED(Unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&Dispatch)))) {
    Dispatch = nullptr;
  }
  // Dispatch, if there is one, holds its own reference, so this one goes in either case.
  Unknown->Release();
  return TDispatch(Dispatch);
}

// Clean-up calls after a failure: their own errors are of no further interest.
template <class TStep>
void Quietly(TStep&& Step) noexcept {
  try {
    Step();
  } catch (...) {
  }
}

}  // namespace

bool ExportWordsToClipboard(HWND Owner, const std::u16string& Text) {
  // Room for the terminator CF_UNICODETEXT requires: two units of text take 6 bytes.
  const std::size_t Bytes = (Text.size() + 1) * sizeof(char16_t);
  // The memory is filled before the clipboard is opened, which keeps the time it is held short.
  // SetClipboardData requires a movable block.
  HGLOBAL Memory = GlobalAlloc(GMEM_MOVEABLE, Bytes);
  if (!Memory) return false;
  void* Target = GlobalLock(Memory);
  if (!Target) {
    GlobalFree(Memory);
    return false;
  }
  std::memcpy(Target, Text.c_str(), Bytes);
  GlobalUnlock(Memory);
  if (!OpenClipboardPatiently(Owner)) {
    GlobalFree(Memory);
    return false;
  }
  bool Done = false;
  if (EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, Memory)) Done = true;
  CloseClipboard();
  // Once set, the clipboard owns the memory.
  if (!Done) GlobalFree(Memory);
  return Done;
}

void OpenInWord(HWND Owner, const std::u16string& Caption) {
  // Declared first so that it is destroyed last: the interfaces below must be released before COM
  // is closed.
  TComScope Com;
  if (!Com.Usable()) {
    ShowError(Owner, Caption, SystemMessage(Com.Result()));
    return;
  }
  TDispatch App;
  try {
    App = CreateApplication(WordProgId);
  } catch (const TAutomationError& Error) {
    ShowError(Owner, Caption, Error.Message);
    return;
  }
  if (!App) return;
  TOwnerDisabled Busy(Owner);
  try {
    TDispatch Documents = MethodObject(App.Get(), L"Documents");
    TDispatch Doc = MethodObject(Documents.Get(), L"Add");
    Call(Doc.Get(), L"Activate");
    TDispatch Content = MethodObject(Doc.Get(), L"Content");
    Call(Content.Get(), L"Paste");
    // Marks the document as unchanged, so closing it unedited brings no question about saving.
    Write(Doc.Get(), L"Saved", Bool(true));
    Write(App.Get(), L"Visible", Bool(true));
  } catch (const TAutomationError& Error) {
    // The owner is enabled while it is the parent of the message box, then disabled again because
    // Quit is one more call that can deliver messages.
    Busy.Enable();
    ShowError(Owner, Caption, Error.Message);
    Busy.Disable();
    // False declines saving; a question from a hidden application could not be answered.
    Quietly([&] { Call(App.Get(), L"Quit", {Bool(false)}); });
  }
}

void OpenInExcel(HWND Owner, const std::u16string& Caption) {
  TComScope Com;
  if (!Com.Usable()) {
    ShowError(Owner, Caption, SystemMessage(Com.Result()));
    return;
  }
  TDispatch App;
  try {
    App = CreateApplication(ExcelProgId);
  } catch (const TAutomationError& Error) {
    ShowError(Owner, Caption, Error.Message);
    return;
  }
  if (!App) return;
  TOwnerDisabled Busy(Owner);
  // Declared outside the try so that the catch block can tell whether there is a workbook to
  // close.
  TDispatch Book;
  try {
    TDispatch Books = MethodObject(App.Get(), L"WorkBooks");
    Book = MethodObject(Books.Get(), L"Add");
    Call(Book.Get(), L"Activate");

    TDispatch Sheet = ReadObject(Book.Get(), L"WorkSheets", {Int(1)});
    Call(Sheet.Get(), L"Activate");

    const struct {
      LONG Column;
      const wchar_t* Title;
    } Headers[] = {{1, L"Word"}, {2, L"Count"}};
    for (const auto& Header : Headers) {
      // Row first, then column: {1, 2} is cell B1.
      TDispatch Cell = ReadObject(Sheet.Get(), L"Cells", {Int(1), Int(Header.Column)});
      TDispatch Font = MethodObject(Cell.Get(), L"Font");
      Write(Font.Get(), L"Bold", Bool(true));
      Write(Cell.Get(), L"Value", Str(Header.Title));
    }

    {
      // Paste gets no destination and so goes to the selection. In A1, the default, it would
      // overwrite the headings.
      TDispatch Cell = ReadObject(Sheet.Get(), L"Cells", {Int(2), Int(1)});
      Call(Cell.Get(), L"Select");
      // The tab-separated lines fill columns A and B from row 2 down.
      Call(Sheet.Get(), L"Paste");
    }
    {
      // Cells without arguments is the whole sheet. The filter comes after the paste so that it
      // covers the words.
      TDispatch All = MethodObject(Sheet.Get(), L"Cells");
      Call(All.Get(), L"AutoFilter");
    }
    // Widths are fitted to the contents, so this too has to follow the paste.
    for (LONG Column : {1, 2}) {
      TDispatch Columns = ReadObject(Sheet.Get(), L"Columns", {Int(Column)});
      Call(Columns.Get(), L"AutoFit");
    }
    {
      // Leaves only A2 selected instead of the pasted block.
      TDispatch Cell = ReadObject(Sheet.Get(), L"Cells", {Int(2), Int(1)});
      Call(Cell.Get(), L"Select");
    }
    Write(Book.Get(), L"Saved", Bool(true));
    Write(App.Get(), L"Visible", Bool(true));
    // Excel is visible by now, but a failure here still runs the catch block and closes the
    // workbook.
    const LONG Window = MethodInteger(App.Get(), L"HWnd");
    SetForegroundWindow(reinterpret_cast<HWND>(static_cast<INT_PTR>(Window)));
  } catch (const TAutomationError& Error) {
    Busy.Enable();
    ShowError(Owner, Caption, Error.Message);
    Busy.Disable();
    // Excel's Quit has no argument to decline saving, so the workbook is closed first. The steps
    // are separate so that Quit is tried even if Close fails.
    if (Book) Quietly([&] { Call(Book.Get(), L"Close", {Bool(false)}); });
    Quietly([&] { Call(App.Get(), L"Quit"); });
  }
}

void ExportWordsToWord(HWND Owner, const std::u16string& Caption, const std::u16string& Text) {
  // An empty list leaves the clipboard untouched and starts nothing.
  if (Text.empty()) return;
  if (!ExportWordsToClipboard(Owner, Text)) {
    ShowError(Owner, Caption, L"The word list could not be put on the clipboard.");
    return;
  }
  OpenInWord(Owner, Caption);
}

void ExportWordsToExcel(HWND Owner, const std::u16string& Caption, const std::u16string& Text) {
  if (Text.empty()) return;
  if (!ExportWordsToClipboard(Owner, Text)) {
    ShowError(Owner, Caption, L"The word list could not be put on the clipboard.");
    return;
  }
  OpenInExcel(Owner, Caption);
}

}  // namespace Norvik::Review::Win32
