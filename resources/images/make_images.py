#!/usr/bin/env python3
"""Draws the app's artwork as small SVG files (run from this folder: python3 make_images.py).

One palette for everything: the accent orange of the navigation bar (239, 101, 26) for normal
states, a deeper orange for pressed states, greys for inactive tab icons and placeholders.
Each image is declared at the size in points its frame gives it.
"""
import os

ORANGE = "#EF651A"
ORANGE_P = "#D36229"
GREY = "#9A9A9A"
LIGHT = "#D8D8D8"
RED = "#FF5050"
EXPIRED = "#ABABAB"  # what is no longer active: the grey of an expired building's name
RED_P = "#D94040"

HERE = os.path.dirname(os.path.abspath(__file__))


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def outline(c, w=2):
    return f'stroke="{c}" stroke-width="{w}" stroke-linejoin="round"'


def stroke(c, w=2):
    return f'fill="none" stroke="{c}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"'


# ---- glyphs on a 20 x 20 grid -------------------------------------------------------------
def back(c):
    return svg(20, 20, f'<path d="M13 3 L6 10 L13 17" {stroke(c, 2.4)}/>')


def add(c):
    return svg(20, 20, f'<path d="M10 3 V17 M3 10 H17" {stroke(c, 2.4)}/>')


def message(c):
    return svg(20, 20, f'<rect x="2" y="4" width="16" height="12" rx="2" {stroke(c, 1.8)}/>'
                       f'<path d="M3 5.5 L10 11 L17 5.5" {stroke(c, 1.8)}/>')


def more(c):
    return svg(20, 20, "".join(f'<circle cx="{x}" cy="10" r="2" fill="{c}"/>' for x in (4, 10, 16)))


def edit(c):
    return svg(20, 20, f'<path d="M4 16 L4.8 12.4 L13 4.2 L15.8 7 L7.6 15.2 Z" {stroke(c, 1.8)}/>'
                       f'<path d="M11.4 5.8 L14.2 8.6 M3 18 H17" {stroke(c, 1.6)}/>')


def share(c):
    return svg(20, 20, f'<path d="M10 2.5 V12 M6.5 6 L10 2.5 L13.5 6" {stroke(c, 1.8)}/>'
                       f'<path d="M6 8.5 H4 V17.5 H16 V8.5 H14" {stroke(c, 1.8)}/>')


def rule(c):
    return svg(20, 20, f'<rect x="4" y="2.5" width="12" height="15" rx="1.5" {stroke(c, 1.6)}/>'
                       f'<path d="M7 7 H13 M7 10 H13 M7 13 H11" {stroke(c, 1.5)}/>')


def phone(c):
    return svg(20, 20, f'<path d="M5 2.8 L8 2.8 L9.2 6.4 L7.4 7.8 C8.4 10 10 11.6 12.2 12.6 L13.6 10.8 '
                       f'L17.2 12 L17.2 15 C17.2 16.2 16.2 17.2 15 17.2 C8.4 17.2 2.8 11.6 2.8 5 '
                       f'C2.8 3.8 3.8 2.8 5 2.8 Z" fill="{c}"/>')


def star(c, filled):
    pts = "10,2 12.4,7.2 18,7.8 13.8,11.6 15,17.2 10,14.4 5,17.2 6.2,11.6 2,7.8 7.6,7.2"
    return svg(20, 20, f'<polygon points="{pts}" ' + (f'fill="{c}"' if filled else stroke(c, 1.5)) + '/>')


def heart(c, filled):
    d = "M10 17 C4 12.6 2.4 10 2.4 7.4 C2.4 5 4.2 3.4 6.3 3.4 C7.9 3.4 9.2 4.3 10 5.6 C10.8 4.3 12.1 3.4 13.7 3.4 C15.8 3.4 17.6 5 17.6 7.4 C17.6 10 16 12.6 10 17 Z"
    return svg(20, 20, f'<path d="{d}" ' + (f'fill="{c}"' if filled else stroke(c, 1.6)) + '/>')


def tag(c):
    return svg(20, 20, f'<path d="M3 3 H10 L17.5 10.5 L10.5 17.5 L3 10 Z" {stroke(c, 1.6)}/>'
                       f'<circle cx="7" cy="7" r="1.5" fill="{c}"/>')


def check(c, on):
    if on:
        return svg(20, 20, f'<rect x="1.5" y="1.5" width="17" height="17" rx="3" fill="{c}"/>'
                           f'<path d="M5.5 10 L8.8 13.2 L14.5 6.8" {stroke("#FFFFFF", 2)}/>')
    return svg(20, 20, f'<rect x="1.5" y="1.5" width="17" height="17" rx="3" fill="#FFFFFF" {outline(LIGHT, 1.2)}/>')


def pin(c):
    return svg(20, 20, f'<path d="M10 18 C6 13 4 10 4 7.5 C4 4.2 6.7 2 10 2 C13.3 2 16 4.2 16 7.5 C16 10 14 13 10 18 Z" fill="{c}"/>'
                       f'<circle cx="10" cy="7.5" r="2.4" fill="#FFFFFF"/>')


def radar(c):
    return svg(20, 20, f'<circle cx="10" cy="10" r="7.5" {stroke(c, 1.5)}/><circle cx="10" cy="10" r="3.5" {stroke(c, 1.5)}/>'
                       f'<circle cx="10" cy="10" r="1.2" fill="{c}"/>')


def funnel(c):
    return svg(20, 20, f'<path d="M3 4 H17 L11.5 10.5 V16 L8.5 14.5 V10.5 Z" {stroke(c, 1.6)}/>')


def user(c):
    return svg(20, 20, f'<circle cx="10" cy="6.5" r="3.5" {stroke(c, 1.6)}/><path d="M3.5 17.5 C4.5 13 7 11.5 10 11.5 C13 11.5 15.5 13 16.5 17.5" {stroke(c, 1.6)}/>')


def handset(c):
    return svg(20, 20, f'<rect x="5" y="2" width="10" height="16" rx="2" {stroke(c, 1.6)}/><path d="M8.5 15 H11.5" {stroke(c, 1.6)}/>')


def shield(c):
    return svg(20, 20, f'<path d="M10 2 L16.5 4.5 V9.5 C16.5 13.5 13.8 16.4 10 18 C6.2 16.4 3.5 13.5 3.5 9.5 V4.5 Z" {stroke(c, 1.6)}/>'
                       f'<path d="M7 10 L9.2 12.2 L13.2 8" {stroke(c, 1.6)}/>')


def book(c):
    return svg(20, 20, f'<rect x="4" y="2" width="12.5" height="16" rx="1.5" {stroke(c, 1.6)}/><circle cx="10.5" cy="8" r="2.2" {stroke(c, 1.4)}/>'
                       f'<path d="M6.8 14 C7.6 11.8 13.4 11.8 14.2 14 M2.5 6 H5 M2.5 10 H5 M2.5 14 H5" {stroke(c, 1.4)}/>')


def client_pick(c):
    # a client beside the lines of a list: "pick one of your clients" (27 x 20, a row's accessory)
    return svg(27, 20, f'<circle cx="8" cy="6.5" r="3.5" {stroke(c, 1.6)}/>'
                       f'<path d="M1.5 17.5 C2.5 13 5 11.5 8 11.5 C11 11.5 13.5 13 14.5 17.5" {stroke(c, 1.6)}/>'
                       f'<path d="M18 5 H25.5 M18 10 H25.5 M18 15 H25.5" {stroke(c, 1.6)}/>')


def bulb(c):
    return svg(20, 20, f'<path d="M7 13 C5 11.6 4 9.8 4 8 C4 4.7 6.7 2 10 2 C13.3 2 16 4.7 16 8 C16 9.8 15 11.6 13 13 V15 H7 Z" fill="{c}"/>'
                       f'<path d="M7.5 17.5 H12.5" {stroke(c, 1.6)}/>')


def qr(c):
    sq = lambda x, y: (f'<rect x="{x}" y="{y}" width="8" height="8" rx="1" {stroke(c, 1.6)}/>'
                       f'<rect x="{x + 2.7}" y="{y + 2.7}" width="2.6" height="2.6" fill="{c}"/>')
    return svg(30, 30, sq(3, 3) + sq(19, 3) + sq(3, 19) +
               "".join(f'<rect x="{x}" y="{y}" width="3" height="3" fill="{c}"/>' for x, y in
                       ((19, 19), (24, 19), (19, 24), (24, 24), (14, 14), (14, 4), (4, 14))))


def car(c):
    return svg(30, 30, f'<path d="M5 18 L7.5 10.5 C7.9 9.4 8.8 9 9.8 9 H20.2 C21.2 9 22.1 9.4 22.5 10.5 L25 18 V23 H5 Z" fill="{c}"/>'
                       f'<rect x="9" y="11" width="12" height="5" rx="1" fill="#FFFFFF" opacity="0.85"/>'
                       f'<circle cx="9.5" cy="23" r="2.6" fill="#333333"/><circle cx="20.5" cy="23" r="2.6" fill="#333333"/>')


def chevron(c, left, w=30, h=30):
    d = "M18 8 L11 15 L18 22" if left else "M12 8 L19 15 L12 22"
    return svg(w, h, f'<path d="{d}" {stroke(c, 2.4)}/>')


def refresh(c):
    return svg(30, 30, f'<path d="M22 11 A8 8 0 1 0 23 17" {stroke(c, 2.2)}/><path d="M23 6 V11.5 H17.5" {stroke(c, 2.2)}/>')


def side_arrow():
    return svg(8, 13, f'<path d="M1.5 1.5 L6.5 6.5 L1.5 11.5" {stroke("#C7C7CC", 1.8)}/>')


# ---- tab bar -----------------------------------------------------------------------------
def tab(kind, c):
    caption = {"buildding": "楼盘", "friends": "客户", "me": "我的"}[kind]
    if kind == "buildding":
        icon = (f'<path d="M12 27 V9 L22 5 V27 M22 13 H30 V27 M9 27 H33" {stroke(c, 2)}/>'
                f'<path d="M15.5 12 H18.5 M15.5 16 H18.5 M15.5 20 H18.5 M25 17 H27 M25 21 H27" {stroke(c, 1.6)}/>')
    elif kind == "friends":
        icon = (f'<circle cx="17" cy="11" r="4.5" {stroke(c, 2)}/><path d="M8.5 26 C9.5 20 13 18 17 18 C21 18 24.5 20 25.5 26" {stroke(c, 2)}/>'
                f'<path d="M25 7.5 C27.5 8 29 9.6 29 12 C29 14.4 27.5 16 25 16.5 M28 19 C30.5 20 32 22.4 32.5 26" {stroke(c, 1.8)}/>')
    else:
        icon = (f'<circle cx="21" cy="11" r="5" {stroke(c, 2)}/><path d="M11.5 27 C12.5 20.5 16.5 18.5 21 18.5 C25.5 18.5 29.5 20.5 30.5 27" {stroke(c, 2)}/>')
    text = (f'<text x="21" y="42" font-family="Noto Sans CJK SC, sans-serif" font-size="10.5" '
            f'text-anchor="middle" fill="{c}">{caption}</text>')
    return svg(42, 46, icon + text)


def bottom_bg():
    return svg(320, 49, '<rect width="320" height="49" fill="#FFFFFF"/><rect width="320" height="0.5" fill="#D0D0D4"/>')


# ---- placeholders ------------------------------------------------------------------------
def empty_box():
    # an open, empty tray: the empty-list placeholder ("no"), 1/3 × 1/7 of the 320 × 568 screen
    return svg(106, 81,
               f'<ellipse cx="53" cy="72" rx="38" ry="5" fill="#EEEEEE"/>'
               f'<path d="M22 38 L33 20 H73 L84 38 V64 H22 Z" fill="#F5F5F5" {outline(LIGHT, 2)}/>'
               f'<path d="M22 38 H40 L43 45 H63 L66 38 H84" {stroke(LIGHT, 2)}/>'
               f'<path d="M44 10 L47 15 M53 6 V13 M62 10 L59 15" {stroke(LIGHT, 2)}/>')


def wifi_off():
    return svg(106, 81,
               f'<path d="M23 33 C41 16 65 16 83 33" {stroke(LIGHT, 5)}/>'
               f'<path d="M32 43 C45 31 61 31 74 43" {stroke(LIGHT, 5)}/>'
               f'<path d="M41 53 C48 47 58 47 65 53" {stroke(LIGHT, 5)}/>'
               f'<circle cx="53" cy="63" r="4.5" fill="{LIGHT}"/>'
               f'<path d="M30 12 L76 72" {stroke(ORANGE, 4)}/>')


def picture(w, h):
    s = min(w, h) / 4
    cx, cy = w / 2, h / 2
    return svg(w, h,
               f'<rect width="{w}" height="{h}" fill="#EDEDED"/>'
               f'<path d="M{cx - 1.6 * s} {cy + s} L{cx - 0.4 * s} {cy - 0.4 * s} L{cx + 0.4 * s} {cy + 0.4 * s} '
               f'L{cx + 0.9 * s} {cy - 0.1 * s} L{cx + 1.6 * s} {cy + s} Z" fill="#D2D2D2"/>'
               f'<circle cx="{cx + 0.9 * s}" cy="{cy - 0.8 * s}" r="{0.3 * s}" fill="#D2D2D2"/>')


def avatar():
    return svg(60, 60, f'<circle cx="30" cy="30" r="30" fill="#E6E6E6"/><circle cx="30" cy="24" r="10" fill="#FFFFFF"/>'
                       f'<path d="M12 50 C15 39 22 36 30 36 C38 36 45 39 48 50 A30 30 0 0 1 12 50 Z" fill="#FFFFFF"/>')


def app_icon():
    return svg(60, 60, f'<rect width="60" height="60" rx="13" fill="{ORANGE}"/>'
                       f'<path d="M14 44 V26 L30 14 L46 26 V44 Z" fill="#FFFFFF"/><rect x="26" y="32" width="8" height="12" fill="{ORANGE}"/>')


# ---- lines, arrows, backgrounds ----------------------------------------------------------
def hline(w, c="#DDDDDD"):
    return svg(w, 1, f'<rect width="{w}" height="1" fill="{c}"/>')


def tri_down(w, h, c):
    return svg(w, h, f'<path d="M{w * 0.15} {h * 0.3} L{w / 2} {h * 0.75} L{w * 0.85} {h * 0.3} Z" fill="{c}"/>')


def rounded(w, h, fill, r=5, border=None, caption=None):
    b = f' stroke="{border}" stroke-width="1"' if border else ""
    words = (f'<text x="{w / 2:g}" y="{h / 2 + 5.5:g}" font-family="Noto Sans CJK SC, sans-serif" font-size="16" '
             f'text-anchor="middle" fill="#FFFFFF">{caption}</text>') if caption else ""
    return svg(w, h, f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="{r}" fill="{fill}"{b}/>{words}')


def segment(side, on):
    fill = ORANGE if on else "#FFFFFF"
    r = 5
    w, h = 80, 30
    if side == "L":
        d = f"M{w} 0.5 H{r} Q0.5 0.5 0.5 {r} V{h - r} Q0.5 {h - 0.5} {r} {h - 0.5} H{w} Z"
    else:
        d = f"M0 0.5 H{w - r} Q{w - 0.5} 0.5 {w - 0.5} {r} V{h - r} Q{w - 0.5} {h - 0.5} {w - r} {h - 0.5} H0 Z"
    return svg(w, h, f'<path d="{d}" fill="{fill}" stroke="{ORANGE}" stroke-width="1"/>')


def progress_step(n, reached=ORANGE):
    # client progress: four stages, the first n reached; an inactive recommendation's the same
    # drawing with the reached stages in grey
    w, h = 280, 24
    body = f'<rect x="20" y="10" width="240" height="4" rx="2" fill="{LIGHT}"/>'
    body += f'<rect x="20" y="10" width="{80 * (n - 1)}" height="4" rx="2" fill="{reached}"/>'
    for i in range(4):
        c = reached if i < n else LIGHT
        body += f'<circle cx="{20 + 80 * i}" cy="12" r="7" fill="{c}"/>'
    return svg(w, h, body)


def medal(n):
    colours = {1: "#F5B400", 2: "#A8B0B8", 3: "#CD7F32", 4: "#C9C9C9"}
    c = colours[n]
    return svg(24, 24, f'<circle cx="12" cy="12" r="11" fill="{c}"/>'
                       f'<text x="12" y="16.5" font-family="sans-serif" font-size="13" font-weight="bold" '
                       f'text-anchor="middle" fill="#FFFFFF">{n}</text>')


def status_badge(n):
    # client status icons 0–9: a round badge in a colour per stage
    palette = ["#BDBDBD", "#5B9BD5", "#4CAF50", "#FFB300", "#EF651A", "#AB47BC",
               "#26A69A", "#EC407A", "#8D6E63", "#78909C"]
    return svg(30, 30, f'<circle cx="15" cy="15" r="14" fill="{palette[n]}"/>'
                       f'<circle cx="15" cy="11.5" r="4.5" fill="#FFFFFF"/>'
                       f'<path d="M7.5 23.5 C8.5 19 11.5 17.5 15 17.5 C18.5 17.5 21.5 19 22.5 23.5" fill="#FFFFFF"/>')



# ---- Me page menu icons, 22 x 22 ---------------------------------------------------------------
def menu_icon(kind):
    c = ORANGE
    if kind == "shape":  # ranking: three bars of a podium
        body = (f'<rect x="2" y="10" width="5" height="10" rx="1" fill="{c}"/>'
                f'<rect x="8.5" y="4" width="5" height="16" rx="1" fill="{c}"/>'
                f'<rect x="15" y="13" width="5" height="7" rx="1" fill="{c}"/>')
    elif kind == "invite":  # a person with a plus
        body = (f'<circle cx="9" cy="7" r="4" {stroke(c, 1.8)}/>'
                f'<path d="M2 20 C2 14 16 14 16 20" {stroke(c, 1.8)}/>'
                f'<path d="M18 6 V12 M15 9 H21" {stroke(c, 1.8)}/>')
    elif kind == "help":  # a question mark in a circle
        body = (f'<circle cx="11" cy="11" r="9" {stroke(c, 1.8)}/>'
                f'<path d="M8 8.5 C8 5 14 5 14 8.5 C14 11 11 11 11 13.5" {stroke(c, 1.8)}/>'
                f'<circle cx="11" cy="16.5" r="1.2" fill="{c}"/>')
    elif kind == "calculator":
        body = (f'<rect x="4" y="2" width="14" height="18" rx="2" {stroke(c, 1.8)}/>'
                f'<rect x="7" y="5" width="8" height="4" rx="0.5" fill="{c}"/>'
                + "".join(f'<circle cx="{x}" cy="{y}" r="1.1" fill="{c}"/>'
                          for x in (7.5, 11, 14.5) for y in (12.5, 16)))
    else:  # settings: a gear
        import math
        teeth = "".join(
            f'<rect x="10" y="1.5" width="2" height="4" rx="0.6" fill="{c}" '
            f'transform="rotate({a} 11 11)"/>' for a in range(0, 360, 45))
        body = teeth + f'<circle cx="11" cy="11" r="6" {stroke(c, 2)}/><circle cx="11" cy="11" r="2.2" fill="{c}"/>'
    return svg(22, 22, body)


IMAGES = {
    # navigation-bar items (the bar button's image frame is 20 × 30)
    "back_n": back(ORANGE), "back_p": back(ORANGE_P),
    "add_n": add(ORANGE), "add_p": add(ORANGE_P), "add_01_n": add(ORANGE),
    "message_n": message(ORANGE), "message_p": message(ORANGE_P),
    "more01_n": more(ORANGE), "more01_p": more(ORANGE_P),
    "edit_n": edit(ORANGE), "edit_p": edit(ORANGE_P),
    "share_n": share(ORANGE), "share_p": share(ORANGE_P),
    "rule_n": rule(ORANGE), "rule_p": rule(ORANGE_P),
    # tab bar
    "buildding-n": tab("buildding", GREY), "buildding-p": tab("buildding", ORANGE),
    "friends-n": tab("friends", GREY), "friends-p": tab("friends", ORANGE),
    "me-n": tab("me", GREY), "me-p": tab("me", ORANGE),
    "bottom_bg": bottom_bg(),
    # placeholders and default pictures
    "no": empty_box(), "wifi": wifi_off(),
    "default_image1": picture(320, 200), "default_image2": picture(100, 75),
    "default_user": avatar(), "tandrel_icon": app_icon(),
    # filter bar, lists, forms
    "icon_xiala": tri_down(12, 12, GREY), "xiala": svg(10, 6, '<path d="M0.5 0.5 H9.5 L5 5.5 Z" fill="#333333"/>'),
    "FangDai_down": tri_down(12, 8, GREY),
    "line_x": hline(320), "line": hline(320), "FangDai_input": hline(48, RED),
    "rr_side": side_arrow(),
    "check_n": check(ORANGE, False), "check_p": check(ORANGE, True),
    "shaixuan": funnel(ORANGE),
    "user_tel": handset(GREY), "user_valicode": shield(GREY),
    "telephonebook_n": book(ORANGE),
    "location2": pin(ORANGE), "map_near": radar(ORANGE),
    "light_p": bulb("#FFFFFF"), "code": qr("#333333"),
    "nh_bmk_car": car(ORANGE),
    # the client detail's call bar carries its words, pressed or not
    "callbroker_n": rounded(320, 44, ORANGE, 0, caption="联系经纪人客服"),
    "callbroker_p": rounded(320, 44, ORANGE_P, 0, caption="联系经纪人客服"),
    "collect_n": heart(GREY, False), "collect_p": heart(RED, True),
    "star1_n": star(LIGHT, True), "star1_p": star("#F5B400", True),
    "selling_n": tag(GREY), "selling_p": tag(ORANGE),
    "selling_point_n": rounded(100, 32, "#FFFFFF", 4, ORANGE), "selling_point_p": rounded(100, 32, ORANGE, 4),
    # web-page navigation buttons
    "page_prev_btn_n": chevron(ORANGE, True), "page_prev_btn_p": chevron(ORANGE_P, True),
    "page_prev_btn_disabled": chevron(LIGHT, True),
    "page_next_btn_n": chevron(ORANGE, False), "page_next_btn_p": chevron(ORANGE_P, False),
    "page_next_btn_disabled": chevron(LIGHT, False),
    "page_f5_btn_n": refresh(ORANGE), "page_f5_btn_p": refresh(ORANGE_P),
    # button backgrounds (stretched to the button)
    "btn_n": rounded(280, 44, ORANGE), "btn_p": rounded(280, 44, ORANGE_P),
    "btn_red_n": rounded(280, 44, RED), "btn_red_p": rounded(280, 44, RED_P),
    "btn_clear_p": rounded(280, 44, "#EEEEEE"),
    "bg01_n": rounded(280, 44, "#FFFFFF", 5, LIGHT), "bg01_p": rounded(280, 44, "#F2F2F2", 5, LIGHT),
    "custem_btn_n": client_pick(ORANGE),
    # the scanner's aiming frame: corner marks around a clear centre
    "pick_bg": svg(200, 200, '<rect x="0.5" y="0.5" width="199" height="199" fill="none" stroke="#FFFFFF" '
                             'stroke-opacity="0.6" stroke-width="1"/>\n'
                             '<path d="M2 30 V2 H30 M170 2 H198 V30 M198 170 V198 H170 M30 198 H2 V170" '
                             'fill="none" stroke="#EF651A" stroke-width="4"/>'),
    "FangDai_titileBtn_L_n": segment("L", False), "FangDai_titileBtn_L_p": segment("L", True),
    "FangDai_titileBtn_R_n": segment("R", False), "FangDai_titileBtn_R_p": segment("R", True),
}
for i in range(1, 5):
    IMAGES[f"jindu{i}"] = progress_step(i)
    IMAGES[f"no_{i}"] = progress_step(i, EXPIRED)
for i in range(10):
    IMAGES[f"client_{i}"] = status_badge(i)
for kind in ("shape", "invite", "help", "calculator", "settings"):
    IMAGES[kind] = menu_icon(kind)


def verify_badge(n):
    # a recommended client under review: a shield in the stage-1 blue carrying the review state
    return svg(30, 30, f'<circle cx="15" cy="15" r="14" fill="#5B9BD5"/>'
                       f'<path d="M15 5 L23 8 V14 C23 19 19.5 22.5 15 24.5 C10.5 22.5 7 19 7 14 V8 Z" fill="#FFFFFF"/>'
                       f'<text x="15" y="19" font-family="sans-serif" font-size="10" font-weight="bold" '
                       f'text-anchor="middle" fill="#5B9BD5">{n}</text>')


for i in range(1, 10):
    IMAGES[f"she_{i}"] = verify_badge(i)
# the tick of a chosen option (15 x 15)
IMAGES["ok"] = svg(15, 15, f'<circle cx="7.5" cy="7.5" r="7" fill="{ORANGE}"/>'
                           f'<path d="M4 7.8 L6.6 10.3 L11.2 5" {stroke("#FFFFFF", 1.6)}/>')


# ---- the wallet's own artwork -------------------------------------------------------------
def wallet_icon(kind):
    c = ORANGE
    if kind == "income":  # a coin
        body = (f'<circle cx="11" cy="11" r="9" {stroke(c, 1.8)}/>'
                f'<path d="M7.5 6.5 L11 10.5 L14.5 6.5 M7.5 11.5 H14.5 M7.5 14.5 H14.5 M11 10.5 V18" {stroke(c, 1.6)}/>')
    elif kind == "account":  # a card
        body = (f'<rect x="2" y="5" width="18" height="13" rx="2" {stroke(c, 1.8)}/>'
                f'<path d="M2 9.5 H20 M5 14.5 H9" {stroke(c, 1.8)}/>')
    elif kind == "shop":  # a shop front
        body = (f'<path d="M3 8 L5 3 H17 L19 8 Z" {stroke(c, 1.6)}/>'
                f'<path d="M4 8 V19 H18 V8 M9 19 V13 H13 V19" {stroke(c, 1.6)}/>')
    elif kind == "award":  # a gift
        body = (f'<rect x="3" y="8" width="16" height="11" rx="1" {stroke(c, 1.6)}/>'
                f'<path d="M2 8 H20 M11 8 V19 M11 8 C8 3 5 5 8 8 M11 8 C14 3 17 5 14 8" {stroke(c, 1.6)}/>')
    else:  # build: two towers
        body = (f'<rect x="3" y="6" width="7" height="14" {stroke(c, 1.6)}/>'
                f'<rect x="12" y="2" width="7" height="18" {stroke(c, 1.6)}/>'
                + "".join(f'<rect x="{x}" y="{y}" width="1.6" height="1.6" fill="{c}"/>'
                          for x in (5, 7.4, 14, 16.4) for y in (9, 12.5, 16)))
    return svg(22, 22, body)


def bank_logo(name, colour):
    # a round badge in the bank's colour with the two characters that tell the banks apart
    key = name[name.index("银行") - 2:name.index("银行")]
    return svg(40, 40, f'<circle cx="20" cy="20" r="19" fill="{colour}"/>'
                       f'<text x="20" y="25" font-family="sans-serif" font-size="13" font-weight="bold" '
                       f'text-anchor="middle" fill="#FFFFFF">{key}</text>')


BANKS = [("中国工商银行", "#C7000B"), ("中国建设银行", "#0066B3"), ("中国银行", "#B81C22"),
         ("中国农业银行", "#009B63"), ("中国交通银行", "#1D2088"), ("中国民生银行", "#00A1E9"),
         ("中国招商银行", "#D6001C"), ("中国光大银行", "#6A1C85"), ("中国浦发银行", "#0B4A8F"),
         ("中国深圳发展银行", "#E4791B")]
for kind in ("income", "account", "shop", "award", "build"):
    IMAGES[kind] = wallet_icon(kind)
for i in range(1, 4):
    IMAGES[str(i)] = medal(i)  # the leaderboard's first three places
for bank, colour in BANKS:
    IMAGES[bank] = bank_logo(bank, colour)


def main():
    for name, text in sorted(IMAGES.items()):
        with open(os.path.join(HERE, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
    print(len(IMAGES), "images")


if __name__ == "__main__":
    main()
