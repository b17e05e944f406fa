/* The calculator's window read as a Windows screen reader reads it: from
 * another process, through UI Automation's client side (uiautomationcore's
 * node functions, looked up at run time: MinGW has neither their declarations
 * nor an import library for them).
 *
 *   uia_client tree KEYS SUMMARY MENU...
 *       checks the tree: each key of KEYS (lines "objectName<TAB>name", UTF-8)
 *       once, a button by that name with its object name as automation id,
 *       and no other button; the display "Дисплей"; the slider "Основание";
 *       the menu bar's menus, MENU... in order; the status bar, found by a
 *       search for its control type, named SUMMARY. Prints each key's centre
 *       on the screen ("centre OBJECTNAME X Y") and its access key, the
 *       keyboard key that types it ("access OBJECTNAME KEY"), the slider's
 *       centre ("centre TrackBar1 X Y") and each menu title's ("menu TITLE
 *       X Y").
 *   uia_client watch SECONDS
 *       prints the status bar's name each time it changes, for SECONDS
 *   uia_client dump
 *       prints every element below the window, one a line
 *   uia_client focus COUNT SECONDS
 *       prints "ready" once listening, then "focus OBJECTNAME<TAB>NAME" for
 *       each focus change, until COUNT have come or SECONDS have passed.
 *   uia_client about TITLE TEXT
 *       checks the window titled TITLE: a Window element named TITLE, with
 *       an Edit named TEXT below it.
 *   uia_client foreground
 *       prints the title of the window that is active (in the foreground).
 * Exit status 0 when every check passed, 1 when one failed, 2 when the window
 * or UI Automation could not be reached. */
#define COBJMACROS
#include <windows.h> /* first: the others need its types */

#include <fcntl.h>
#include <io.h>
#include <ole2.h>
#include <oleauto.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

/* ---- What MinGW does not declare */

DECLARE_HANDLE(HUIANODE);
DECLARE_HANDLE(HUIAEVENT);

enum TreeScope { kScopeElement = 1, kScopeChildren = 2, kScopeDescendants = 4, kScopeSubtree = 7 };
enum ConditionType { kConditionTrue = 0, kConditionProperty = 2 };

struct UiaCondition {
  enum ConditionType ConditionType;
};
struct UiaPropertyCondition {
  enum ConditionType ConditionType;
  int PropertyId;
  VARIANT Value;
  int Flags;
};
struct UiaCacheRequest {
  struct UiaCondition* pViewCondition;
  enum TreeScope Scope;
  int* pProperties;
  int cProperties;
  int* pPatterns;
  int cPatterns;
  int automationElementMode; /* 1: full */
};
struct UiaFindParams {
  int MaxDepth;
  BOOL FindFirst;
  BOOL ExcludeRoot;
  struct UiaCondition* pFindCondition;
};
struct UiaEventArgs {
  int Type;
  int EventId;
};
typedef void WINAPI UiaEventCallback(struct UiaEventArgs*, SAFEARRAY*, BSTR);

enum {
  kBoundingRectangle = 30001,
  kControlType = 30003,
  kName = 30005,
  kAccessKey = 30007,
  kAutomationId = 30011,
  kValueIsReadOnly = 30046,
};
enum {
  kButton = 50000,
  kEdit = 50004,
  kMenuBar = 50010,
  kMenuItem = 50011,
  kSlider = 50015,
  kStatusBar = 50017,
  kWindow = 50032,
};
enum { kFocusChangedEvent = 20005 };

static HRESULT(WINAPI* NodeFromHandle)(HWND, HUIANODE*);
static HRESULT(WINAPI* Find)(HUIANODE, struct UiaFindParams*, struct UiaCacheRequest*, SAFEARRAY**,
                             SAFEARRAY**, SAFEARRAY**);
static HRESULT(WINAPI* AddEvent)(HUIANODE, int, UiaEventCallback*, enum TreeScope, int*, int,
                                 struct UiaCacheRequest*, HUIAEVENT*);
static HRESULT(WINAPI* RemoveEvent)(HUIAEVENT);
static HRESULT(WINAPI* NodeFromVariant)(VARIANT*, HUIANODE*);
static HRESULT(WINAPI* GetPropertyValue)(HUIANODE, int, VARIANT*);

/* ---- Output in UTF-8, whole lines, from any thread */

static CRITICAL_SECTION output;

static void Print(const wchar_t* format, ...) {
  wchar_t line[4096];
  char utf8[4 * 4096];
  va_list args;
  va_start(args, format);
  _vsnwprintf(line, sizeof line / sizeof *line - 1, format, args);
  va_end(args);
  line[sizeof line / sizeof *line - 1] = 0;
  int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, sizeof utf8, NULL, NULL);
  EnterCriticalSection(&output);
  if (size > 1) fwrite(utf8, 1, (size_t)size - 1, stdout);
  fputc('\n', stdout);
  fflush(stdout);
  LeaveCriticalSection(&output);
}

static int failures;

static void Check(BOOL ok, const wchar_t* what, const wchar_t* seen) {
  if (!ok) failures++;
  Print(L"%ls %ls%ls%ls", ok ? L"ok" : L"FAILED", what, seen ? L": " : L"", seen ? seen : L"");
}

/* ---- Elements with their properties, all read in one request */

static int everything[] = {kName,      kAutomationId,      kControlType,
                           kAccessKey, kBoundingRectangle, kValueIsReadOnly};
/* Each property asked for is a call into the window's process. */
static int namesOnly[] = {kName, kControlType};
static int* properties = everything;
static int kProperties = sizeof everything / sizeof *everything;

typedef struct {
  HUIANODE node;
  wchar_t name[256];
  wchar_t automationId[256];
  wchar_t accessKey[64]; /* the keyboard key that does what the element does */
  int controlType;
  double rect[4]; /* left, top, width, height on the screen */
  /* Wine 10's client reads no pattern's value (Value, RangeValue, Text),
   * only whether a Value pattern is read-only, which tells it is there. */
  BOOL hasValuePattern;
  BOOL readOnly;
} Element;

static void CopyText(wchar_t* to, size_t size, const VARIANT* v) {
  to[0] = 0;
  if (V_VT(v) == VT_BSTR && V_BSTR(v)) {
    wcsncpy(to, V_BSTR(v), size - 1);
    to[size - 1] = 0;
  }
}

static void ReadElement(SAFEARRAY* data, LONG row, Element* e) {
  memset(e, 0, sizeof *e);
  LONG first[2] = {row, 0};
  VARIANT node;
  VariantInit(&node);
  if (SUCCEEDED(SafeArrayGetElement(data, first, &node))) NodeFromVariant(&node, &e->node);
  for (LONG column = 1; column <= kProperties; column++) {
    LONG at[2] = {row, column};
    VARIANT v;
    VariantInit(&v);
    if (FAILED(SafeArrayGetElement(data, at, &v))) continue;
    switch (properties[column - 1]) {
      case kName:
        CopyText(e->name, 256, &v);
        break;
      case kAutomationId:
        CopyText(e->automationId, 256, &v);
        break;
      case kAccessKey:
        CopyText(e->accessKey, 64, &v);
        break;
      case kControlType:
        e->controlType = V_VT(&v) == VT_I4 ? V_I4(&v) : 0;
        break;
      case kBoundingRectangle:
        if (V_VT(&v) == (VT_ARRAY | VT_R8) && V_ARRAY(&v)->rgsabound[0].cElements == 4)
          for (LONG i = 0; i < 4; i++)
            SafeArrayGetElement(V_ARRAY(&v), &i, &e->rect[i]);
        break;
      case kValueIsReadOnly:
        e->hasValuePattern = V_VT(&v) == VT_BOOL;
        e->readOnly = e->hasValuePattern && V_BOOL(&v) != VARIANT_FALSE;
        break;
    }
    VariantClear(&v);
  }
}

static struct UiaCondition trueCondition = {kConditionTrue};

static struct UiaCacheRequest Request(void) {
  struct UiaCacheRequest request = {
      &trueCondition, kScopeElement, properties, kProperties, NULL, 0, 1};
  return request;
}

/* Every element below `root` that meets `condition`, into a new array. */
static Element* Search(HUIANODE root, struct UiaCondition* condition, LONG* count, HRESULT* hr) {
  struct UiaFindParams params = {-1, FALSE, TRUE, condition};
  struct UiaCacheRequest request = Request();
  SAFEARRAY *data = NULL, *offsets = NULL, *structures = NULL;
  *count = 0;
  *hr = Find(root, &params, &request, &data, &offsets, &structures);
  if (FAILED(*hr) || !data) return calloc(1, sizeof(Element));
  LONG low = 0, high = -1;
  SafeArrayGetLBound(data, 1, &low);
  SafeArrayGetUBound(data, 1, &high);
  *count = high - low + 1;
  Element* found = calloc((size_t)*count + 1, sizeof(Element));
  for (LONG i = 0; i < *count; i++)
    ReadElement(data, low + i, &found[i]);
  SafeArrayDestroy(data);
  if (offsets) SafeArrayDestroy(offsets);
  if (structures) SafeArrayDestroy(structures);
  return found;
}

static Element* FindAll(HUIANODE root, struct UiaCondition* condition, LONG* count) {
  HRESULT hr;
  Element* found = Search(root, condition, count, &hr);
  if (FAILED(hr)) Print(L"UiaFind failed: 0x%08lx", (unsigned long)hr);
  return found;
}

/* Wine 10 compares only true/false and integer-array properties in a
 * condition (E_NOTIMPL for the rest): there every element is fetched and
 * sorted out here. */
static Element* FindByType(HUIANODE root, int controlType, LONG* count, const Element* all,
                           LONG allCount) {
  struct UiaPropertyCondition byType = {kConditionProperty, kControlType, {{{0}}}, 0};
  V_VT(&byType.Value) = VT_I4;
  V_I4(&byType.Value) = controlType;
  HRESULT hr;
  Element* found = Search(root, (struct UiaCondition*)&byType, count, &hr);
  if (hr != E_NOTIMPL) {
    if (FAILED(hr)) Print(L"UiaFind failed: 0x%08lx", (unsigned long)hr);
    return found;
  }
  free(found);
  found = calloc((size_t)allCount + 1, sizeof(Element));
  *count = 0;
  for (LONG i = 0; i < allCount; i++)
    if (all[i].controlType == controlType) found[(*count)++] = all[i];
  return found;
}

/* Qt's automation id is the path of object names from the window down,
 * "Form1.ClientArea.BitBtn8": its last part is the control's own. */
static const wchar_t* ObjectName(const wchar_t* automationId) {
  const wchar_t* last = wcsrchr(automationId, L'.');
  return last ? last + 1 : automationId;
}

static BOOL IsObject(const wchar_t* automationId, const wchar_t* object) {
  return wcscmp(ObjectName(automationId), object) == 0;
}

static void PrintCentre(const Element* e) {
  Print(L"centre %ls %d %d", ObjectName(e->automationId), (int)(e->rect[0] + e->rect[2] / 2),
        (int)(e->rect[1] + e->rect[3] / 2));
}

static wchar_t* FromUtf8(const char* text) {
  int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
  wchar_t* wide = calloc((size_t)size + 1, sizeof(wchar_t));
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, size);
  return wide;
}

/* ---- The commands */

static HUIANODE Window(void) {
  HWND window = NULL;
  for (int i = 0; i < 100 && !window; i++) {
    window = FindWindowW(NULL, L"Интерфейс р-ичного калькулятора");
    if (!window) Sleep(100);
  }
  HUIANODE node = NULL;
  if (!window || FAILED(NodeFromHandle(window, &node))) return NULL;
  return node;
}

static int Tree(HUIANODE window, int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  FILE* keys = _wfopen(argv[2], L"rb");
  if (!keys) {
    Print(L"cannot read %ls", argv[2]);
    return 2;
  }
  LONG count = 0;
  Element* all = FindAll(window, &trueCondition, &count);
  Print(L"%ld elements below the window", count);
  wchar_t seen[1024];

  char line[1024];
  int keysExpected = 0;
  while (fgets(line, sizeof line, keys)) {
    line[strcspn(line, "\r\n")] = 0;
    char* tab = strchr(line, '\t');
    if (!tab) continue;
    *tab = 0;
    wchar_t* object = FromUtf8(line);
    wchar_t* name = FromUtf8(tab + 1);
    keysExpected++;
    int matches = 0;
    Element* key = NULL;
    for (LONG i = 0; i < count; i++)
      if (all[i].controlType == kButton && IsObject(all[i].automationId, object)) {
        matches++;
        key = &all[i];
      }
    swprintf(seen, 1024, L"%d buttons with automation id %ls, named \"%ls\"", matches, object,
             key ? key->name : L"");
    Check(matches == 1 && wcscmp(key->name, name) == 0, L"key", seen);
    if (key) {
      PrintCentre(key);
      Print(L"access %ls %ls", object, key->accessKey);
    }
    free(object);
    free(name);
  }
  fclose(keys);
  int buttons = 0;
  for (LONG i = 0; i < count; i++)
    buttons += all[i].controlType == kButton;
  swprintf(seen, 1024, L"%d buttons, %d keys in the table", buttons, keysExpected);
  Check(keysExpected > 0 && buttons == keysExpected, L"no button but the keys", seen);

  /* Its number cannot be read here: Wine 10's client answers no Value,
   * RangeValue or Text pattern query but whether a Value pattern is
   * read-only, which is shown for what it is worth. */
  Element* display = NULL;
  Element* slider = NULL;
  for (LONG i = 0; i < count; i++) {
    if (wcscmp(all[i].name, L"Дисплей") == 0) display = &all[i];
    if (wcscmp(all[i].name, L"Основание") == 0 && all[i].controlType == kSlider) slider = &all[i];
  }
  if (display)
    swprintf(seen, 1024, L"control type %d, %ls", display->controlType,
             !display->hasValuePattern ? L"no Value pattern"
             : display->readOnly       ? L"a read-only Value pattern"
                                       : L"a Value pattern that can be set");
  Check(display != NULL, L"the display \"Дисплей\"", display ? seen : L"no element of that name");
  Check(slider != NULL, L"the slider \"Основание\"", slider ? NULL : L"no slider of that name");
  if (slider) PrintCentre(slider);

  /* The menus are the menu bar's items, in order. */
  wchar_t menus[1024] = L"";
  LONG bars = 0;
  Element* bar = FindByType(window, kMenuBar, &bars, all, count);
  free(bar);
  for (LONG i = 0; i < count; i++)
    if (all[i].controlType == kMenuItem) {
      if (menus[0]) wcscat(menus, L", ");
      wcsncat(menus, all[i].name, 200);
      Print(L"menu %ls %d %d", all[i].name, (int)(all[i].rect[0] + all[i].rect[2] / 2),
            (int)(all[i].rect[1] + all[i].rect[3] / 2));
    }
  wchar_t expected[1024] = L"";
  for (int i = 4; i < argc; i++) {
    if (expected[0]) wcscat(expected, L", ");
    wcsncat(expected, argv[i], 200);
  }
  swprintf(seen, 1024, L"%ld menu bar, menus %ls", bars, menus);
  Check(bars == 1 && wcscmp(menus, expected) == 0, L"the menu bar's menus", seen);

  /* As a reader's "read status bar" finds it: by its control type. */
  LONG statusBars = 0;
  Element* status = FindByType(window, kStatusBar, &statusBars, all, count);
  swprintf(seen, 1024, L"%ld found, named \"%ls\"", statusBars, statusBars ? status->name : L"");
  Check(statusBars == 1 && wcscmp(status->name, argv[3]) == 0, L"the status bar and its summary",
        seen);
  free(status);
  free(all);
  return failures ? 1 : 0;
}

static int Dump(HUIANODE window) {
  LONG count = 0;
  Element* all = FindAll(window, &trueCondition, &count);
  for (LONG i = 0; i < count; i++)
    Print(L"%d\t%ls\t%ls\t%g,%g %gx%g%ls", all[i].controlType, all[i].automationId, all[i].name,
          all[i].rect[0], all[i].rect[1], all[i].rect[2], all[i].rect[3],
          !all[i].hasValuePattern ? L""
          : all[i].readOnly       ? L"\tvalue, read-only"
                                  : L"\tvalue");
  free(all);
  return 0;
}

/* The status bar's name each time it changes, until SECONDS have passed:
 * the bar is found once, then only its name is asked for. */
static int Watch(HUIANODE window, int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  properties = namesOnly;
  kProperties = sizeof namesOnly / sizeof *namesOnly;
  DWORD end = GetTickCount() + (DWORD)wcstol(argv[2], NULL, 10) * 1000;
  wchar_t last[256] = L"";
  HUIANODE status = NULL;
  while ((LONG)(end - GetTickCount()) > 0) {
    wchar_t now[256] = L"(no status bar)";
    VARIANT name;
    VariantInit(&name);
    if (!status || FAILED(GetPropertyValue(status, kName, &name)) || V_VT(&name) != VT_BSTR) {
      LONG count = 0, found = 0;
      Element* all = FindAll(window, &trueCondition, &count);
      Element* bars = FindByType(window, kStatusBar, &found, all, count);
      status = found == 1 ? bars->node : NULL;
      if (status) wcsncpy(now, bars->name, 255);
      free(bars);
      free(all);
    } else {
      CopyText(now, 256, &name);
    }
    VariantClear(&name);
    if (wcscmp(now, last) != 0) {
      Print(L"%ls", now);
      wcscpy(last, now);
    }
    Sleep(20);
  }
  return 0;
}

static LONG focusEvents;
static HANDLE focusDone;
static LONG focusWanted;

static void WINAPI FocusChanged(struct UiaEventArgs* args, SAFEARRAY* data, BSTR tree) {
  (void)args;
  (void)tree;
  Element e;
  if (!data) return;
  LONG low = 0;
  SafeArrayGetLBound(data, 1, &low);
  ReadElement(data, low, &e);
  Print(L"focus %ls\t%ls", ObjectName(e.automationId), e.name);
  if (InterlockedIncrement(&focusEvents) >= focusWanted) SetEvent(focusDone);
}

static int Focus(HUIANODE window, int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  focusWanted = wcstol(argv[2], NULL, 10);
  DWORD wait = (DWORD)wcstol(argv[3], NULL, 10) * 1000;
  focusDone = CreateEventW(NULL, TRUE, FALSE, NULL);
  HUIAEVENT event = NULL;
  struct UiaCacheRequest request = Request();
  /* On the window itself: Wine tells a window's provider of a listener only
   * for the node it was added on (or a window added to it). */
  HRESULT hr =
      AddEvent(window, kFocusChangedEvent, FocusChanged, kScopeSubtree, NULL, 0, &request, &event);
  if (FAILED(hr)) {
    Print(L"cannot listen to focus changes: 0x%08lx", (unsigned long)hr);
    return 2;
  }
  Print(L"ready");
  WaitForSingleObject(focusDone, wait);
  RemoveEvent(event);
  return 0;
}

/* Another window of the program, found by its title, as a reader meets it
 * when it becomes active: its own element's control type and name. */
static int About(int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  HWND handle = NULL;
  for (int i = 0; i < 100 && !handle; i++) {
    handle = FindWindowW(NULL, argv[2]);
    if (!handle) Sleep(100);
  }
  HUIANODE window = NULL;
  if (!handle || FAILED(NodeFromHandle(handle, &window))) {
    Print(L"no window titled \"%ls\" with a UI Automation node", argv[2]);
    return 2;
  }
  wchar_t seen[1024];
  VARIANT type, name;
  VariantInit(&type);
  VariantInit(&name);
  GetPropertyValue(window, kControlType, &type);
  GetPropertyValue(window, kName, &name);
  wchar_t title[256];
  CopyText(title, 256, &name);
  const int controlType = V_VT(&type) == VT_I4 ? V_I4(&type) : 0;
  swprintf(seen, 1024, L"control type %d, named \"%ls\"", controlType, title);
  Check(controlType == kWindow && wcscmp(title, argv[2]) == 0, L"the window", seen);
  VariantClear(&type);
  VariantClear(&name);
  LONG count = 0, edits = 0;
  Element* all = FindAll(window, &trueCondition, &count);
  for (LONG i = 0; i < count; i++)
    if (all[i].controlType == kEdit && wcscmp(all[i].name, argv[3]) == 0) edits++;
  swprintf(seen, 1024, L"%ld of %ld elements below the window", edits, count);
  Check(edits == 1, L"its text by name", seen);
  free(all);
  return failures ? 1 : 0;
}

int wmain(int argc, wchar_t** argv) {
  InitializeCriticalSection(&output);
  _setmode(_fileno(stdout), _O_BINARY); /* lines end in LF, as the stage reads them */
  if (argc < 2) {
    Print(
        L"usage: uia_client tree KEYS SUMMARY MENU... | watch SECONDS | focus COUNT SECONDS | "
        L"dump | about TITLE TEXT | foreground");
    return 2;
  }
  CoInitializeEx(NULL, COINIT_MULTITHREADED);
  HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
  if (core) {
    NodeFromHandle = (void*)GetProcAddress(core, "UiaNodeFromHandle");
    Find = (void*)GetProcAddress(core, "UiaFind");
    AddEvent = (void*)GetProcAddress(core, "UiaAddEvent");
    RemoveEvent = (void*)GetProcAddress(core, "UiaRemoveEvent");
    NodeFromVariant = (void*)GetProcAddress(core, "UiaHUiaNodeFromVariant");
    GetPropertyValue = (void*)GetProcAddress(core, "UiaGetPropertyValue");
  }
  if (!NodeFromHandle || !Find || !AddEvent || !RemoveEvent || !NodeFromVariant ||
      !GetPropertyValue) {
    Print(L"uiautomationcore.dll lacks the client's node functions");
    return 2;
  }
  if (wcscmp(argv[1], L"about") == 0) return About(argc, argv);
  if (wcscmp(argv[1], L"foreground") == 0) {
    wchar_t title[256] = L"";
    HWND active = GetForegroundWindow();
    if (active) GetWindowTextW(active, title, 256);
    Print(L"%ls", title);
    return 0;
  }
  HUIANODE window = Window();
  if (!window) {
    Print(L"no window titled \"Интерфейс р-ичного калькулятора\" with a UI Automation node");
    return 2;
  }
  if (wcscmp(argv[1], L"tree") == 0) return Tree(window, argc, argv);
  if (wcscmp(argv[1], L"focus") == 0) return Focus(window, argc, argv);
  if (wcscmp(argv[1], L"watch") == 0) return Watch(window, argc, argv);
  if (wcscmp(argv[1], L"dump") == 0) return Dump(window);
  return 2;
}
