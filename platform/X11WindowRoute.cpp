// The window route on X11 (see X11WindowRoute.h). Every request that can fail
// because another program's window vanished meanwhile is checked, and its
// error dropped here, so none of them reaches Qt's X error log.
#include "platform/X11WindowRoute.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace lom {
namespace {

constexpr char kCommandAtom[] = "LOM_LOOKUP_COMMAND";
// More clients than any desktop has; the server sends only what exists.
constexpr std::uint32_t kMaxClientListLength = 1u << 16;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* QtXcbConnection() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// XCB_ATOM_NONE when `onlyIfExists` and no client has made the atom yet.
xcb_atom_t InternAtom(xcb_connection_t* c, const char* name, bool onlyIfExists) {
  const auto cookie = xcb_intern_atom(c, onlyIfExists, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_generic_error_t* error = nullptr;
  XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, &error));
  std::free(error);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

XcbReply<xcb_get_property_reply_t> PropertyReply(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
  xcb_generic_error_t* error = nullptr;
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, &error));
  std::free(error);
  return reply;
}

struct Atoms {
  xcb_atom_t clientList;  // XCB_ATOM_NONE when no window manager ever ran
  xcb_atom_t netWmName;
  xcb_atom_t utf8String;
};

// The window manager's clients first (with a reparenting manager the root's
// children are its frames, which carry no title), then the root's children
// from the top of the stack down (without a manager the clients sit there).
std::vector<xcb_window_t> TopLevelWindows(xcb_connection_t* c, const Atoms& atoms) {
  std::vector<xcb_window_t> roots;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem > 0; xcb_screen_next(&it)) {
    roots.push_back(it.data->root);
  }
  std::vector<xcb_window_t> windows;
  for (xcb_window_t root : roots) {
    if (atoms.clientList != XCB_ATOM_NONE) {
      const auto reply = PropertyReply(
          c, xcb_get_property(c, false, root, atoms.clientList, XCB_ATOM_WINDOW, 0, kMaxClientListLength));
      if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32) {
        const auto* clients = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        windows.insert(windows.end(), clients, clients + xcb_get_property_value_length(reply.get()) / 4);
      }
    }
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), &error));
    std::free(error);
    if (tree) {
      const xcb_window_t* children = xcb_query_tree_children(tree.get());
      for (int i = xcb_query_tree_children_length(tree.get()); i-- > 0;) windows.push_back(children[i]);
    }
  }
  return windows;
}

// Whether a title property is exactly `title`. Only the title's length
// rounded up to whole 32-bit units, plus one, is asked for: a longer value
// shows up as bytes left over without being read in full.
bool TitleMatches(const xcb_get_property_reply_t& reply, const QByteArray& title) {
  if (reply.format != 8 || reply.bytes_after != 0) return false;
  const auto* value = static_cast<const char*>(xcb_get_property_value(&reply));
  const int length = xcb_get_property_value_length(&reply);
  // STRING is Latin-1; UTF8_STRING and the ASCII subset of COMPOUND_TEXT
  // compare as bytes.
  if (reply.type == XCB_ATOM_STRING) return QString::fromLatin1(value, length).toUtf8() == title;
  return length == title.size() && std::memcmp(value, title.constData(), length) == 0;
}

}  // namespace

std::uint32_t X11WindowRoute::FindWindow(const QString& title) const {
  xcb_connection_t* c = QtXcbConnection();
  if (!c || title.isEmpty()) return 0;
  const QByteArray utf8Title = title.toUtf8();
  const Atoms atoms{InternAtom(c, "_NET_CLIENT_LIST", true), InternAtom(c, "_NET_WM_NAME", true),
                    InternAtom(c, "UTF8_STRING", true)};
  const std::uint32_t longs = static_cast<std::uint32_t>(utf8Title.size() / 4 + 1);

  // Ask for every title at once and read the answers afterwards: one round
  // trip instead of one per window.
  struct Pending {
    xcb_window_t window;
    xcb_get_property_cookie_t netWmName;
    xcb_get_property_cookie_t wmName;
  };
  std::vector<Pending> pending;
  const bool haveNetWmName = atoms.netWmName != XCB_ATOM_NONE && atoms.utf8String != XCB_ATOM_NONE;
  for (xcb_window_t window : TopLevelWindows(c, atoms)) {
    Pending p{window, {}, {}};
    if (haveNetWmName) p.netWmName = xcb_get_property(c, false, window, atoms.netWmName, atoms.utf8String, 0, longs);
    p.wmName = xcb_get_property(c, false, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
    pending.push_back(p);
  }

  std::uint32_t found = 0;
  // Every reply is collected, even after a match, so none is left queued.
  for (const Pending& p : pending) {
    XcbReply<xcb_get_property_reply_t> netWmName;
    if (haveNetWmName) netWmName = PropertyReply(c, p.netWmName);
    const auto wmName = PropertyReply(c, p.wmName);
    if (found != 0) continue;
    // A _NET_WM_NAME of another type than UTF8_STRING comes back empty with
    // that type; then WM_NAME decides.
    const bool hasNetWmName = netWmName && netWmName->type == atoms.utf8String;
    const xcb_get_property_reply_t* name = hasNetWmName ? netWmName.get() : wmName.get();
    if (name && TitleMatches(*name, utf8Title)) found = p.window;
  }
  return found;
}

void X11WindowRoute::SendCommand(std::uint32_t window, int command, std::uint32_t requester) const {
  xcb_connection_t* c = QtXcbConnection();
  if (!c || window == XCB_WINDOW_NONE) return;
  const xcb_atom_t type = InternAtom(c, kCommandAtom, false);
  if (type == XCB_ATOM_NONE) return;

  xcb_client_message_event_t event{};
  static_assert(sizeof(event) == 32, "xcb_send_event copies exactly 32 bytes");
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  event.data.data32[0] = static_cast<std::uint32_t>(command);
  event.data.data32[1] = requester;
  // With an empty event mask the server hands the message to the client that
  // created the window.
  const auto cookie =
      xcb_send_event_checked(c, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  // Flushes, and waits until the server has taken the message.
  std::free(xcb_request_check(c, cookie));
}

}  // namespace lom
