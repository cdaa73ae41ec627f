#include "platform/desktop/X11FrameExtents.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtMath>

#if VARUDOV_X11_NATIVE
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace varudov {

QMargins FrameMarginsFromExtents(const std::array<std::uint32_t, 4>& extents,
                                 double devicePixelRatio) {
  const auto scaled = [devicePixelRatio](std::uint32_t nativePixels) {
    return qRound(static_cast<double>(nativePixels) / devicePixelRatio);
  };
  return {scaled(extents[0]), scaled(extents[2]), scaled(extents[1]), scaled(extents[3])};
}

#if VARUDOV_X11_NATIVE
namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The atoms the frame request needs, interned once: a program has one X connection, and atoms
// stay what they are while the server runs. The three requests go out before the first reply
// is awaited.
struct Atoms {
  xcb_atom_t supported = XCB_ATOM_NONE;
  xcb_atom_t request = XCB_ATOM_NONE;
  xcb_atom_t extents = XCB_ATOM_NONE;
};

const Atoms& AtomsOf(xcb_connection_t* connection) {
  static const Atoms atoms = [connection] {
    const auto intern = [connection](const char* name) {
      return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    };
    const auto atom = [connection](xcb_intern_atom_cookie_t cookie) {
      const ReplyPtr<xcb_intern_atom_reply_t> reply(
          xcb_intern_atom_reply(connection, cookie, nullptr));
      return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    const xcb_intern_atom_cookie_t supported = intern("_NET_SUPPORTED");
    const xcb_intern_atom_cookie_t request = intern("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_intern_atom_cookie_t extents = intern("_NET_FRAME_EXTENTS");
    return Atoms{atom(supported), atom(request), atom(extents)};
  }();
  return atoms;
}

bool ManagerOffers(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported,
                   xcb_atom_t request) {
  const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
      nullptr));
  if (reply == nullptr || reply->type != XCB_ATOM_ATOM || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i) {
    if (atoms[i] == request) return true;
  }
  return false;
}

std::optional<std::array<std::uint32_t, 4>> ExtentsOf(xcb_connection_t* connection,
                                                      xcb_window_t window, xcb_atom_t extents) {
  const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
      nullptr));
  if (reply == nullptr || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
      xcb_get_property_value_length(reply.get()) != 16)
    return std::nullopt;
  std::array<std::uint32_t, 4> values{};
  std::memcpy(values.data(), xcb_get_property_value(reply.get()), sizeof values);
  return values;
}

}  // namespace
#endif

std::optional<QMargins> FrameBeforeMapping(const QWindow& window) {
#if VARUDOV_X11_NATIVE
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr || window.handle() == nullptr) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const Atoms& atoms = AtomsOf(connection);
  const xcb_atom_t request = atoms.request;
  const xcb_atom_t extents = atoms.extents;
  if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE ||
      !ManagerOffers(connection, root, atoms.supported, request))
    return std::nullopt;

  // A window shown before keeps the extents its frame had.
  std::optional<std::array<std::uint32_t, 4>> told = ExtentsOf(connection, id, extents);
  if (!told) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The window manager answers at once; the window shows unframed-centred if it does not.
    const QDeadlineTimer deadline(100);
    while (!(told = ExtentsOf(connection, id, extents)) && !deadline.hasExpired())
      QThread::msleep(2);
  }
  if (!told) return std::nullopt;
  return FrameMarginsFromExtents(*told, window.devicePixelRatio());
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace varudov
