"""The reading of the program's Wayland protocol log (wayland.py), on real lines that libwayland
1.21 (Debian 12) and 1.23 (Debian 13) wrote for the program on weston, mutter and KWin: each line
parsed into its message, and where a main window's parts lie in its surface (wayland.Frame) from
the log of its start with Qt 6.4 and with Qt 6.8. Needs no display.

    python3 -B test_wayland_log.py
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import e2e  # noqa: E402
import wayland  # noqa: E402
from wayland import Array, Fd, Message, Ref  # noqa: E402


def new(interface, number):
    return Ref(interface, number, True)


def obj(interface, number):
    return Ref(interface, number, False)


# (line, the Message it is, or None for a line the program neither sent nor received)
LINES_1_21 = [
    ("[3569644.693]  -> xdg_wm_base@21.get_xdg_surface(new id xdg_surface@22, wl_surface@18)",
     Message(3569644.693, None, True, "xdg_wm_base", 21, "get_xdg_surface",
             [new("xdg_surface", 22), obj("wl_surface", 18)])),
    ('[3569644.718]  -> xdg_toplevel@23.set_title("Varudovadure")',
     Message(3569644.718, None, True, "xdg_toplevel", 23, "set_title", ["Varudovadure"])),
    ("[3577414.110]  -> xdg_toplevel@40.set_parent(xdg_toplevel@23)",
     Message(3577414.110, None, True, "xdg_toplevel", 40, "set_parent",
             [obj("xdg_toplevel", 23)])),
    ("[3569663.850]  -> xdg_surface@22.set_window_geometry(0, 0, 351, 425)",
     Message(3569663.850, None, True, "xdg_surface", 22, "set_window_geometry",
             [0, 0, 351, 425])),
    ('[3246621.398]  -> wl_registry@2.bind(1, "wl_compositor", 4, new id [unknown]@4)',
     Message(3246621.398, None, True, "wl_registry", 2, "bind",
             [1, "wl_compositor", 4, new("[unknown]", 4)])),
    ("[3246683.940]  -> wl_shm@9.create_pool(new id wl_shm_pool@20, fd 13, 596700)",
     Message(3246683.940, None, True, "wl_shm", 9, "create_pool",
             [new("wl_shm_pool", 20), Fd(13), 596700])),
    ("[3569664.230]  -> wl_shm_pool@20.create_buffer(new id wl_buffer@19, 0, 351, 425, 1404, 0)",
     Message(3569664.230, None, True, "wl_shm_pool", 20, "create_buffer",
             [new("wl_buffer", 19), 0, 351, 425, 1404, 0])),
    ("[3569645.469]  -> wl_surface@18.commit()",
     Message(3569645.469, None, True, "wl_surface", 18, "commit", [])),
    ("[3246683.519] xdg_toplevel@23.configure(0, 0, array[0])",
     Message(3246683.519, None, False, "xdg_toplevel", 23, "configure", [0, 0, Array(0)])),
    ("[3251235.777] wl_pointer@19.enter(6, wl_surface@18, 5.00000000, 53.00000000)",
     Message(3251235.777, None, False, "wl_pointer", 19, "enter",
             [6, obj("wl_surface", 18), 5.0, 53.0])),
    ("[3573951.102] wl_pointer@26.motion(2254136767, 5.00000000, 53.00000000)",
     Message(3573951.102, None, False, "wl_pointer", 26, "motion", [2254136767, 5.0, 53.0])),
    ("[3252924.792] wl_pointer@19.leave(11, wl_surface@18)",
     Message(3252924.792, None, False, "wl_pointer", 19, "leave", [11, obj("wl_surface", 18)])),
    ("[3579671.132] wl_keyboard@7.leave(27, nil)",
     Message(3579671.132, None, False, "wl_keyboard", 7, "leave", [27, None])),
    ("[3246621.335] wl_display@1.delete_id(3)",
     Message(3246621.335, None, False, "wl_display", 1, "delete_id", [3])),
    # Events for objects the program had destroyed: they never reached it.
    ("[3623371.866] discarded wl_buffer@65.release()", None),
    ("[3577415.407] discarded [unknown]@31.[event 1](0 fd, 12 byte)", None),
]

LINES_1_23 = [
    ("[3635128.796] {Default Queue}  -> xdg_wm_base#3.get_xdg_surface(new id xdg_surface#24, "
     "wl_surface#21)",
     Message(3635128.796, "Default Queue", True, "xdg_wm_base", 3, "get_xdg_surface",
             [new("xdg_surface", 24), obj("wl_surface", 21)])),
    ('[3469261.368] {Default Queue}  -> xdg_toplevel#25.set_title("Varudovadure")',
     Message(3469261.368, "Default Queue", True, "xdg_toplevel", 25, "set_title",
             ["Varudovadure"])),
    ('[3642682.414] {Default Queue}  -> xdg_toplevel#36.set_title("Bestätigung")',
     Message(3642682.414, "Default Queue", True, "xdg_toplevel", 36, "set_title",
             ["Bestätigung"])),
    ("[3642682.398] {Default Queue}  -> xdg_toplevel#36.set_parent(xdg_toplevel#25)",
     Message(3642682.398, "Default Queue", True, "xdg_toplevel", 36, "set_parent",
             [obj("xdg_toplevel", 25)])),
    ("[3635139.704] {Default Queue}  -> xdg_surface#24.set_window_geometry(0, 0, 351, 425)",
     Message(3635139.704, "Default Queue", True, "xdg_surface", 24, "set_window_geometry",
             [0, 0, 351, 425])),
    ('[3469216.045] {Default Queue}  -> wl_registry#2.bind(1, "wl_compositor", 5, '
     'new id [unknown]#4)',
     Message(3469216.045, "Default Queue", True, "wl_registry", 2, "bind",
             [1, "wl_compositor", 5, new("[unknown]", 4)])),
    ("[3469273.330] {Default Queue}  -> wl_shm#9.create_pool(new id wl_shm_pool#23, fd 13, "
     "596700)",
     Message(3469273.330, "Default Queue", True, "wl_shm", 9, "create_pool",
             [new("wl_shm_pool", 23), Fd(13), 596700])),
    ("[3654899.122] {Default Queue}  -> wp_viewport#41.set_destination(345, 392)",
     Message(3654899.122, "Default Queue", True, "wp_viewport", 41, "set_destination",
             [345, 392])),
    ("[3635130.323] {Default Queue}  -> wl_surface#21.commit()",
     Message(3635130.323, "Default Queue", True, "wl_surface", 21, "commit", [])),
    ("[3469273.092] {Default Queue} xdg_toplevel#25.configure(0, 0, array[0])",
     Message(3469273.092, "Default Queue", False, "xdg_toplevel", 25, "configure",
             [0, 0, Array(0)])),
    ("[3473372.765] {Default Queue} wl_pointer#28.enter(6, wl_surface#21, 5.00000000, "
     "53.00000000)",
     Message(3473372.765, "Default Queue", False, "wl_pointer", 28, "enter",
             [6, obj("wl_surface", 21), 5.0, 53.0])),
    ("[3639301.140] {Default Queue} wl_pointer#23.motion(2254202158, 7.00000000, 53.00000000)",
     Message(3639301.140, "Default Queue", False, "wl_pointer", 23, "motion",
             [2254202158, 7.0, 53.0])),
    ("[3641053.903] {Default Queue} wl_pointer#23.leave(8, wl_surface#21)",
     Message(3641053.903, "Default Queue", False, "wl_pointer", 23, "leave",
             [8, obj("wl_surface", 21)])),
    ("[3635156.488] {Default Queue} wl_keyboard#16.enter(3, wl_surface#21, array[0])",
     Message(3635156.488, "Default Queue", False, "wl_keyboard", 16, "enter",
             [3, obj("wl_surface", 21), Array(0)])),
    ("[3642682.509] {Default Queue} wl_keyboard#16.leave(22, nil)",
     Message(3642682.509, "Default Queue", False, "wl_keyboard", 16, "leave", [22, None])),
    ("[3469215.892] {Display Queue} wl_display#1.delete_id(3)",
     Message(3469215.892, "Display Queue", False, "wl_display", 1, "delete_id", [3])),
    # Events for objects the program had destroyed: they never reached it.
    ("[3654921.439] {Default Queue} discarded gtk_shell1#43.capabilities(0)", None),
    ("[3686658.836] {Default Queue} discarded wl_buffer#68.release()", None),
    ("[3642677.436] discarded [unknown]#33.[event 1](0 fd, 12 byte)", None),
]

# The program's own output between the protocol lines.
# libwayland 1.26 (Debian unstable) writes the time of day.
LINES_1_26 = [
    ("[00:53:43.526590] {Default Queue}  -> wl_display#1.get_registry(new id wl_registry#2)",
     Message(3223526.59, "Default Queue", True, "wl_display", 1, "get_registry",
             [new("wl_registry", 2)])),
    ("[00:53:43.527072] {Display Queue} wl_display#1.delete_id(3)",
     Message(3223527.072, "Display Queue", False, "wl_display", 1, "delete_id", [3])),
]

OTHER_LINES = [
    "qt.qpa.wayland.textinput: virtual void QtWaylandClient::QWaylandTextInputv3::"
    "zwp_text_input_v3_leave(wl_surface*) Got leave event for surface 0x0 focused surface "
    "0x557d769f6dc0",
    "",
]


# The start of the main window in the program's log: its surface, regions, toplevel, window
# geometry and first buffer, the lines about the main surface, cut from runs of the game.
WESTON_QT_6_4 = """\
[3569622.332]  -> wl_compositor@4.create_surface(new id wl_surface@18)
[3569633.650]  -> wl_compositor@4.create_region(new id wl_region@19)
[3569633.681]  -> wl_region@19.add(0, 0, 640, 480)
[3569633.687]  -> wl_surface@18.set_opaque_region(wl_region@19)
[3569633.701]  -> wl_compositor@4.create_region(new id wl_region@20)
[3569633.704]  -> wl_region@20.add(0, 0, 345, 392)
[3569633.724]  -> wl_surface@18.set_opaque_region(wl_region@20)
[3569644.693]  -> xdg_wm_base@21.get_xdg_surface(new id xdg_surface@22, wl_surface@18)
[3569644.701]  -> xdg_surface@22.get_toplevel(new id xdg_toplevel@23)
[3569644.707]  -> xdg_toplevel@23.set_min_size(345, 392)
[3569644.711]  -> xdg_toplevel@23.set_max_size(345, 392)
[3569644.718]  -> xdg_toplevel@23.set_title("Varudovadure")
[3569644.726]  -> wl_surface@18.set_buffer_scale(1)
[3569645.435]  -> wl_compositor@4.create_region(new id wl_region@24)
[3569645.442]  -> wl_region@24.add(3, 30, 345, 392)
[3569645.446]  -> wl_surface@18.set_opaque_region(wl_region@24)
[3569645.469]  -> wl_surface@18.commit()
[3569663.850]  -> xdg_surface@22.set_window_geometry(0, 0, 351, 425)
[3569664.230]  -> wl_shm_pool@20.create_buffer(new id wl_buffer@19, 0, 351, 425, 1404, 0)
[3569668.856]  -> xdg_surface@22.set_window_geometry(0, 0, 351, 425)
[3569675.967]  -> wl_surface@18.attach(wl_buffer@19, 0, 0)
[3569675.975]  -> wl_surface@18.commit()
"""

WESTON_QT_6_8 = """\
[3635127.152] {Default Queue}  -> wl_compositor#4.create_surface(new id wl_surface#21)
[3635128.726] {Default Queue}  -> wl_compositor#4.create_region(new id wl_region#22)
[3635128.739] {Default Queue}  -> wl_region#22.add(0, 0, 640, 480)
[3635128.744] {Default Queue}  -> wl_surface#21.set_opaque_region(wl_region#22)
[3635128.758] {Default Queue}  -> wl_compositor#4.create_region(new id wl_region#23)
[3635128.762] {Default Queue}  -> wl_region#23.add(0, 0, 345, 392)
[3635128.765] {Default Queue}  -> wl_surface#21.set_opaque_region(wl_region#23)
[3635128.796] {Default Queue}  -> xdg_wm_base#3.get_xdg_surface(new id xdg_surface#24, \
wl_surface#21)
[3635128.811] {Default Queue}  -> xdg_surface#24.get_toplevel(new id xdg_toplevel#25)
[3635128.818] {Default Queue}  -> xdg_toplevel#25.set_min_size(345, 392)
[3635128.821] {Default Queue}  -> xdg_toplevel#25.set_max_size(345, 392)
[3635128.826] {Default Queue}  -> xdg_toplevel#25.set_title("Varudovadure")
[3635128.848] {Default Queue}  -> wl_surface#21.set_buffer_scale(1)
[3635130.258] {Default Queue}  -> wl_compositor#4.create_region(new id wl_region#26)
[3635130.266] {Default Queue}  -> wl_region#26.add(3, 30, 345, 392)
[3635130.270] {Default Queue}  -> wl_surface#21.set_opaque_region(wl_region#26)
[3635130.287] {Default Queue}  -> xdg_toplevel#25.set_min_size(351, 425)
[3635130.297] {Default Queue}  -> xdg_toplevel#25.set_max_size(351, 425)
[3635130.323] {Default Queue}  -> wl_surface#21.commit()
[3635139.704] {Default Queue}  -> xdg_surface#24.set_window_geometry(0, 0, 351, 425)
[3635140.285] {Default Queue}  -> wl_shm_pool#22.create_buffer(new id wl_buffer#27, 0, 351, \
425, 1404, 0)
[3635140.663] {Default Queue}  -> xdg_surface#24.set_window_geometry(0, 0, 351, 425)
[3635155.826] {Default Queue}  -> wl_surface#21.attach(wl_buffer#27, 0, 0)
[3635155.834] {Default Queue}  -> wl_surface#21.commit()
"""

# Qt 6.4 on mutter takes mutter's first configure (345 x 392, the window's own size) for a window
# geometry and marks a smaller region opaque until the next; the window stays as it is.
MUTTER_QT_6_4 = """\
[3591257.438]  -> wl_compositor@4.create_surface(new id wl_surface@25)
[3591270.301]  -> wl_compositor@4.create_region(new id wl_region@27)
[3591270.306]  -> wl_region@27.add(0, 0, 345, 392)
[3591270.311]  -> wl_surface@25.set_opaque_region(wl_region@27)
[3591273.344]  -> xdg_wm_base@28.get_xdg_surface(new id xdg_surface@30, wl_surface@25)
[3591273.353]  -> xdg_surface@30.get_toplevel(new id xdg_toplevel@31)
[3591273.360]  -> xdg_toplevel@31.set_min_size(345, 392)
[3591273.383]  -> xdg_toplevel@31.set_max_size(345, 392)
[3591273.391]  -> xdg_toplevel@31.set_title("Varudovadure")
[3591273.402]  -> wl_surface@25.set_buffer_scale(1)
[3591274.702]  -> wl_compositor@4.create_region(new id wl_region@32)
[3591274.716]  -> wl_region@32.add(3, 30, 345, 392)
[3591274.722]  -> wl_surface@25.set_opaque_region(wl_region@32)
[3591274.750]  -> wl_surface@25.commit()
[3591312.569]  -> xdg_surface@30.set_window_geometry(0, 0, 351, 425)
[3591312.845]  -> wl_shm_pool@26.create_buffer(new id wl_buffer@33, 0, 351, 425, 1404, 0)
[3591322.364]  -> wl_surface@25.attach(wl_buffer@33, 0, 0)
[3591322.375]  -> wl_surface@25.commit()
[3591383.383] xdg_toplevel@31.configure(345, 392, array[0])
[3591383.389] xdg_surface@30.configure(2)
[3591383.480]  -> xdg_surface@30.set_window_geometry(0, 0, 351, 425)
[3591383.505]  -> wl_compositor@4.create_region(new id wl_region@36)
[3591383.511]  -> wl_region@36.add(3, 30, 339, 359)
[3591383.517]  -> wl_surface@25.set_opaque_region(wl_region@36)
[3591390.339]  -> wl_surface@25.attach(wl_buffer@33, 0, 0)
[3591390.349]  -> wl_surface@25.commit()
"""

# Qt 6.8 on mutter sizes its surface through a viewport.
MUTTER_QT_6_8 = """\
[3654896.945] {Default Queue}  -> wl_compositor#4.create_surface(new id wl_surface#35)
[3654898.979] {Default Queue}  -> wl_compositor#4.create_region(new id wl_region#37)
[3654898.983] {Default Queue}  -> wl_region#37.add(0, 0, 345, 392)
[3654898.987] {Default Queue}  -> wl_surface#35.set_opaque_region(wl_region#37)
[3654899.051] {Default Queue}  -> xdg_wm_base#3.get_xdg_surface(new id xdg_surface#39, \
wl_surface#35)
[3654899.082] {Default Queue}  -> xdg_surface#39.get_toplevel(new id xdg_toplevel#40)
[3654899.089] {Default Queue}  -> xdg_toplevel#40.set_min_size(345, 392)
[3654899.092] {Default Queue}  -> xdg_toplevel#40.set_max_size(345, 392)
[3654899.099] {Default Queue}  -> xdg_toplevel#40.set_title("Varudovadure")
[3654899.117] {Default Queue}  -> wp_viewporter#13.get_viewport(new id wp_viewport#41, \
wl_surface#35)
[3654899.122] {Default Queue}  -> wp_viewport#41.set_destination(345, 392)
[3654900.749] {Default Queue}  -> wp_viewport#41.set_destination(351, 425)
[3654900.779] {Default Queue}  -> wl_compositor#4.create_region(new id wl_region#42)
[3654900.784] {Default Queue}  -> wl_region#42.add(3, 30, 345, 392)
[3654900.788] {Default Queue}  -> wl_surface#35.set_opaque_region(wl_region#42)
[3654900.845] {Default Queue}  -> xdg_toplevel#40.set_min_size(351, 425)
[3654900.854] {Default Queue}  -> xdg_toplevel#40.set_max_size(351, 425)
[3654900.876] {Default Queue}  -> wp_viewport#41.set_destination(351, 425)
[3654900.887] {Default Queue}  -> wl_surface#35.commit()
[3654921.430] {Default Queue}  -> xdg_surface#39.set_window_geometry(0, 0, 351, 425)
[3654921.599] {Default Queue}  -> wl_shm_pool#37.create_buffer(new id wl_buffer#36, 0, 351, \
425, 1404, 0)
[3654922.553] {Default Queue}  -> wp_viewport#41.set_destination(351, 425)
[3654922.563] {Default Queue}  -> xdg_surface#39.set_window_geometry(0, 0, 351, 425)
[3654940.585] {Default Queue}  -> wl_surface#35.attach(wl_buffer#36, 0, 0)
[3654940.593] {Default Queue}  -> wl_surface#35.commit()
"""

# KWin draws the title bar itself (xdg-decoration, server side): nothing around the content.
KWIN_QT_6_4 = """\
[3612635.898]  -> wl_compositor@4.create_surface(new id wl_surface@30)
[3612642.815]  -> wl_compositor@4.create_region(new id wl_region@32)
[3612642.820]  -> wl_region@32.add(0, 0, 345, 392)
[3612642.825]  -> wl_surface@30.set_opaque_region(wl_region@32)
[3612645.382]  -> xdg_wm_base@33.get_xdg_surface(new id xdg_surface@36, wl_surface@30)
[3612645.391]  -> xdg_surface@36.get_toplevel(new id xdg_toplevel@37)
[3612645.407]  -> xdg_toplevel@37.set_min_size(345, 392)
[3612645.412]  -> xdg_toplevel@37.set_max_size(345, 392)
[3612645.420]  -> xdg_toplevel@37.set_title("Varudovadure")
[3612645.431]  -> wl_surface@30.set_buffer_scale(1)
[3612645.452]  -> wl_surface@30.commit()
[3612671.916]  -> xdg_surface@36.set_window_geometry(0, 0, 345, 392)
[3612672.207]  -> wl_shm_pool@31.create_buffer(new id wl_buffer@39, 0, 345, 392, 1380, 0)
[3612677.958]  -> wl_surface@30.attach(wl_buffer@39, 0, 0)
[3612677.971]  -> wl_surface@30.commit()
"""

KWIN_QT_6_8 = """\
[3676146.640] {Default Queue}  -> wl_compositor#4.create_surface(new id wl_surface#38)
[3676153.847] {Default Queue}  -> wl_compositor#4.create_region(new id wl_region#40)
[3676153.851] {Default Queue}  -> wl_region#40.add(0, 0, 345, 392)
[3676153.855] {Default Queue}  -> wl_surface#38.set_opaque_region(wl_region#40)
[3676153.906] {Default Queue}  -> xdg_wm_base#3.get_xdg_surface(new id xdg_surface#42, \
wl_surface#38)
[3676153.915] {Default Queue}  -> xdg_surface#42.get_toplevel(new id xdg_toplevel#43)
[3676153.934] {Default Queue}  -> xdg_toplevel#43.set_min_size(345, 392)
[3676153.938] {Default Queue}  -> xdg_toplevel#43.set_max_size(345, 392)
[3676153.946] {Default Queue}  -> xdg_toplevel#43.set_title("Varudovadure")
[3676153.957] {Default Queue}  -> wp_viewporter#6.get_viewport(new id wp_viewport#45, \
wl_surface#38)
[3676153.963] {Default Queue}  -> wp_viewport#45.set_destination(345, 392)
[3676153.989] {Default Queue}  -> wl_surface#38.commit()
[3676191.332] {Default Queue}  -> xdg_surface#42.set_window_geometry(0, 0, 345, 392)
[3676191.857] {Default Queue}  -> wl_shm_pool#39.create_buffer(new id wl_buffer#47, 0, 345, \
392, 1380, 0)
[3676196.742] {Default Queue}  -> wl_surface#38.attach(wl_buffer#47, 0, 0)
[3676196.754] {Default Queue}  -> wl_surface#38.commit()
"""

MAIN = (e2e.CLIENT_WIDTH, 392)  # the main window: its client area below a 19 px menu bar
DRAWN = ((3, 30, *MAIN), (0, 0, 351, 425), (0, 0, 351, 425), wayland.DECORATION)
SERVER_SIDE = ((0, 0, *MAIN), (0, 0, *MAIN), (0, 0, *MAIN), (0, 0, 0, 0))
# (name, log, (content, window geometry, surface, decoration), the fixed size last asked for)
STARTS = [
    ("weston, Qt 6.4", WESTON_QT_6_4, DRAWN, MAIN),
    ("weston, Qt 6.8", WESTON_QT_6_8, DRAWN, (351, 425)),
    ("mutter, Qt 6.4", MUTTER_QT_6_4, DRAWN, MAIN),
    ("mutter, Qt 6.8", MUTTER_QT_6_8, DRAWN, (351, 425)),
    ("KWin, Qt 6.4", KWIN_QT_6_4, SERVER_SIDE, MAIN),
    ("KWin, Qt 6.8", KWIN_QT_6_8, SERVER_SIDE, MAIN),
]


def protocol_of(text):
    protocol = wayland.Protocol(os.devnull)
    for line in text.splitlines():
        protocol.handle(line)
    return protocol


class LogLines(unittest.TestCase):
    def check_lines(self, table):
        for line, expected in table:
            with self.subTest(line=line):
                self.assertEqual(wayland.parse_line(line), expected)
                # Every protocol line is told from the program's own output.
                self.assertTrue(wayland.PROTOCOL_LINE.match(line))

    def test_libwayland_1_21(self):
        self.check_lines(LINES_1_21)

    def test_libwayland_1_23(self):
        self.check_lines(LINES_1_23)

    def test_libwayland_1_26(self):
        self.check_lines(LINES_1_26)

    def test_the_program_s_own_output(self):
        for line in OTHER_LINES:
            with self.subTest(line=line):
                self.assertIsNone(wayland.parse_line(line))
                self.assertFalse(wayland.PROTOCOL_LINE.match(line))

    def test_a_string_with_a_comma(self):
        self.assertEqual(wayland.parse_arguments('"a, b", 2, nil'), ["a, b", 2, None])


class MainWindowFrame(unittest.TestCase):
    def test_where_the_main_window_lies_in_its_surface(self):
        for name, text, (content, geometry, surface, decoration), fixed in STARTS:
            with self.subTest(start=name):
                protocol = protocol_of(text)
                main, = protocol.open_toplevels()
                self.assertEqual(main.title, e2e.TITLE)
                self.assertEqual(main.max_size, fixed)
                frame = protocol.frame(main)
                self.assertEqual(frame.content, content)
                self.assertEqual(frame.geometry, geometry)
                self.assertEqual(frame.surface, surface)
                self.assertEqual(frame.decoration, decoration)

    def test_both_versions_give_one_frame(self):
        old = protocol_of(WESTON_QT_6_4)
        new_ = protocol_of(WESTON_QT_6_8)
        self.assertEqual(old.frame(old.open_toplevels()[0]),
                         new_.frame(new_.open_toplevels()[0]))

    def test_pointer_and_keyboard(self):
        for version, lines in (("1.21", LINES_1_21), ("1.23", LINES_1_23)):
            with self.subTest(libwayland=version):
                protocol = protocol_of("\n".join(line for line, _ in lines))
                # The last pointer event of each table is a leave, the last keyboard one too.
                self.assertIsNone(protocol.pointer_surface)
                self.assertIsNotNone(protocol.pointer_left_at)
                self.assertIsNone(protocol.keyboard_surface)
                self.assertEqual(protocol.pointer_events, 2)


if __name__ == "__main__":
    unittest.main()
