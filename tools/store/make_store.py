#!/usr/bin/env python3
"""Writes the endless-mode hub "TournamentScreen" (the upgrade store) and its pictures: the rows'
icons, the level marks "IOn"/"IOff", the row plank and the book badge of the prices.

    python3 tools/store/make_store.py

The store rows scroll in a vertical scroll area that clips them to the board; the confirm, lock
purchase and navigation windows are drop-down windows resting above the screen.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "menus"))
import make_menus as m  # noqa: E402  (the menus' shared pieces: palette, buttons, texts)

STORE = "Images/Gui/Store"
ROWS = [  # item key, row, mark stem, marks, label, icon
    ("BuyPunchUnlock", "PunchUnlock", "Punchunlock", 1, "Punch", "Punch"),
    ("BuyKickUnlock", "KickUnlock", "Kickunlock", 1, "Kick", "Kick"),
    ("BuyMegaPunchUnlock", "MegaPunchUnlock", "MegaPunchUnlock", 1, "Mega punch", "MegaPunch"),
    ("BuyMessiahChanceInBox", "MessiahChanceInBox", "MessiahChanceInBox", 1, "Messiah in boxes", "MessiahBox"),
    ("BuyMessiahDuration", "MessiahDuration", "MessiahDuration", 5, "Messiah ride", "Messiah"),
    ("BuyMagnetDuration", "MagnetDuration", "MagnetDuration", 5, "Angel of Books", "Magnet"),
    ("BuyHandOfGodDuration", "HandOfGodDuration", "HandOfGodDuration", 5, "Hand of God", "Hand"),
    ("BuyTotalLives", "TotalLives", "TotalLives", 3, "Lives", "Lives"),
    ("BuyBoxAppearanceDuration", "BoxAppearanceDuration", "BoxAppearanceDuration", 5, "Boxes kept", "Box"),
]
ROW_H = 104
VIEW = (-550, -232, 1100, 448)  # x, y, width, height of the visible board (world units)


def badge(fill, glyph):
    return (f'  <circle cx="2" cy="4" r="38" fill="{m.INK}" fill-opacity="0.4"/>\n'
            f'  <circle cx="0" cy="0" r="38" fill="{fill}" stroke="{m.INK}" stroke-width="5"/>\n'
            + glyph)


def art():
    ink, cream = m.INK, m.CREAM
    fist = (f'  <rect x="-18" y="-14" width="34" height="30" rx="9" fill="{cream}" stroke="{ink}" stroke-width="4"/>\n'
            f'  <path d="M -8,-14 L -8,-2 M 2,-14 L 2,-2 M 10,-12 L 10,-2" stroke="{ink}" stroke-width="3"/>\n'
            f'  <path d="M -30,6 L -18,6 M -32,-4 L -18,-4" stroke="{ink}" stroke-width="4" stroke-linecap="round"/>\n')
    icons = {
        "Punch": badge(m.EMBER, fist),
        "MegaPunch": badge(m.EMBER, fist.replace('width="34" height="30"', 'width="40" height="36"')
                           + f'  <path d="M 22,-24 L 30,-30 M 24,-10 L 34,-12 M 20,-32 L 22,-36" stroke="{m.GOLD}" stroke-width="5" stroke-linecap="round"/>\n'),
        "Kick": badge(m.ROYAL, f'  <path d="M -8,-26 L -6,4 L 22,4 Q 26,16 16,18 L -14,18 Q -20,18 -20,10 L -20,-26 Z" '
                                f'fill="{m.BARK}" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>\n'),
        "MessiahBox": badge(m.LEAF, f'  <rect x="-20" y="-16" width="40" height="34" rx="4" fill="{m.CLAY}" stroke="{ink}" stroke-width="4"/>\n'
                                    f'  <path d="M 0,-26 L 5,-14 L 18,-14 L 8,-6 L 12,6 L 0,-2 L -12,6 L -8,-6 L -18,-14 L -5,-14 Z" '
                                    f'fill="{m.GOLD}" stroke="{ink}" stroke-width="3" stroke-linejoin="round"/>\n'),
        "Messiah": badge(m.GOLD, f'  <ellipse cx="0" cy="6" rx="22" ry="12" fill="{m.MIST}" stroke="{ink}" stroke-width="4"/>\n'
                                 f'  <path d="M 16,0 L 24,-18 L 30,-14 L 28,2" fill="{m.MIST}" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>\n'
                                 f'  <path d="M -14,16 L -14,26 M 12,16 L 12,26" stroke="{ink}" stroke-width="5" stroke-linecap="round"/>\n'),
        "Magnet": badge(m.SKY, f'  <path d="M -18,-20 L -18,2 A 18,18 0 0 0 18,2 L 18,-20" fill="none" stroke="{ink}" stroke-width="16"/>\n'
                               f'  <path d="M -18,-12 L -18,2 A 18,18 0 0 0 18,2 L 18,-12" fill="none" stroke="{m.EMBER}" stroke-width="9"/>\n'
                               f'  <path d="M -18,-20 L -18,-12 M 18,-20 L 18,-12" stroke="{cream}" stroke-width="9"/>\n'),
        "Hand": badge(m.SKY, f'  <path d="M -16,20 L -16,-6 Q -16,-12 -10,-12 L -10,-24 Q -4,-30 0,-24 L 0,-28 Q 6,-32 10,-26 '
                             f'L 10,-20 Q 16,-24 18,-16 L 18,8 Q 18,20 6,22 Z" fill="{cream}" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>\n'),
        "Lives": badge(m.CREAM, f'  <path d="M 0,22 L -22,0 Q -30,-12 -20,-20 Q -8,-28 0,-14 Q 8,-28 20,-20 Q 30,-12 22,0 Z" '
                                f'fill="{m.EMBER}" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>\n'),
        "Box": badge(m.LEAF, f'  <rect x="-22" y="-20" width="44" height="40" rx="5" fill="{m.CLAY}" stroke="{ink}" stroke-width="4"/>\n'
                             f'  <path d="M -22,-4 L 22,-4 M 0,-20 L 0,20" stroke="{m.BARK}" stroke-width="5"/>\n'
                             f'  <path d="M -10,-12 L 10,8 M 10,-12 L -10,8" stroke="{m.GOLD}" stroke-width="6" stroke-linecap="round"/>\n'),
    }
    for name, body in icons.items():
        m.write_svg(f"{STORE}/{name}", 84, 84, body, f"store row icon: {name}", (-42, -42))
    m.write_svg("Sprites/IOn", 40, 40,
                f'  <circle cx="1" cy="3" r="16" fill="{ink}" fill-opacity="0.4"/>\n'
                f'  <circle cx="0" cy="0" r="16" fill="{m.GOLD}" stroke="{ink}" stroke-width="4"/>\n'
                f'  <path d="M -7,0 L -2,6 L 8,-6" fill="none" stroke="{ink}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>\n',
                "store level mark: owned", (-20, -20))
    m.write_svg("Sprites/IOff", 40, 40,
                f'  <circle cx="0" cy="0" r="16" fill="{m.MIST}" fill-opacity="0.7" stroke="{m.COAL}" stroke-width="4"/>\n',
                "store level mark: not owned", (-20, -20))
    m.write_svg(f"{STORE}/Row", 1060, 96,
                f'  <rect x="-526" y="-40" width="1052" height="86" rx="22" fill="{ink}" fill-opacity="0.25"/>\n'
                f'  <rect x="-530" y="-46" width="1052" height="86" rx="22" fill="{cream}" stroke="{ink}" stroke-width="5"/>\n',
                "one row of the store", (-530, -48))
    m.write_svg(f"{STORE}/Book", 40, 40,
                f'  <path d="M -15,-12 L 0,-8 L 15,-12 L 15,12 L 0,16 L -15,12 Z" fill="{m.EMBER}" stroke="{ink}" stroke-width="3" stroke-linejoin="round"/>\n'
                f'  <path d="M 0,-8 L 0,16" stroke="{m.GOLD}" stroke-width="3"/>\n',
                "a book, beside the prices and the balance", (-20, -20))
    m.write_svg(f"{STORE}/BuyButton", 200, 76, m.slab(200, 76, m.LEAF, rx=24),
                "buy button of a store row", (-100, -38))


def row(i, key, name, stem, marks, label, icon):
    y = VIEW[1] + VIEW[3] - ROW_H / 2 - 4 - i * ROW_H
    kids = [m.sprite("Plank", f"{STORE}/Row", [0, 0, 6]),
            m.sprite("Icon", f"{STORE}/{icon}", [-470, 0, 4]),
            m.text("Label", label, [-410, 0, 4], size=30, anchor="MiddleLeft")]
    for k in range(1, marks + 1):
        kids.append(m.sprite(f"{stem}{k}", "IOff", [60 + (k - 1) * 48, 0, 4]))
    price = [m.sprite("Book", f"{STORE}/Book", [-52, 2, -1]),
             m.text("BuyText", "0", [16, 2, -2], size=32, color=m.CREAM)]
    kids.append(m.button(key, f"{STORE}/BuyButton", [410, 0, 2], (200, 76), "", "Pressed", "",
                         extra=[{"type": "BuyFromStoreButton"}], children=price))
    # The button sends to its own object: TapMessage with an empty target would reach the root.
    next(c for c in kids[-1]["components"] if c["type"] == "TapMessage")["target"] = f"{name}/{key}"
    return {"name": name, "position": [0, y, 0], "children": kids}


def window(name, body, buttons, title):
    """A drop-down window: at rest above the screen (930 over the bottom edge)."""
    kids = [{"name": "Panel", "position": [0, 0, 4], "components": [
                {"type": "SpriteRenderer", "sprite": "Images/Gui/ConfirmPanel", "pivot": [0.5, 0.5]},
                {"type": "BoxCollider", "size": [610, 320, 100], "isTrigger": True}]},
            m.text("Title", title, [0, 131, -2], size=26, color=m.CREAM),
            m.text("Text", body, [0, 40, -2], size=26)]
    # Both buttons are as wide as their tap boxes, side by side inside the panel.
    for (bname, label, art, x, comps) in buttons:
        kids.append(m.button(bname, art, [x, -80, -2], (250, 96), label, comps[0], comps[1],
                             label_size=30, extra=comps[2:]))
    return kids


def scene():
    prices = {"type": "StorePrices"}
    objects = [m.camera(), m.music(), m.menu_scripts(prices, {"type": "BuyFromStore"}),
               {"name": "BackKey", "components": [{"type": "BackString", "LoadLevelString": "MainScreen"}]},
               *m.backdrop(), *m.title("STORE"), m.back_button("MainScreen")]
    objects.append({"name": "BooksBalanceBadge", "position": [480, 292, 5], "children": [
        m.sprite("Backing", m.MENU + "/ButtonBlue", [0, 0, 1]),
        m.sprite("Book", f"{STORE}/Book", [-92, 2, 0])]})
    objects.append({"name": "BooksBalance", "position": [496, 294, 0], "components": [
        {"type": "TextMesh", "text": "Books: 0", "font": m.BOLD, "fontSize": 22, "color": m.CREAM,
         "anchor": "MiddleCenter", "alignment": "Center"}, {"type": "BooksBalance"}]})
    objects.append(m.sprite("Board", m.MENU + "/Board", [0, -10, 30]))
    rows = [row(i, *r) for i, r in enumerate(ROWS)]
    content_h = len(ROWS) * ROW_H + 8
    objects.append({"name": "ScrollableArea_Vertical", "position": [0, 0, 10], "components": [
        {"type": "ScrollArea", "horizontal": False, "content": "StoreRows", "view": list(VIEW),
         "scrollRange": content_h - VIEW[3]}],
        "children": [{"name": "StoreRows", "position": [0, 0, 0], "children": rows}]})
    objects.append({"name": "LockStore", "position": [0, 0, 8],
                    "components": [{"type": "BuyEndlessNavigation"}], "children": [
        m.sprite("Panel", m.MENU + "/Panel", [0, 0, 6]),
        m.text("TitleShadow", "ENDLESS MODE", [2, 193, 4], size=34, color=m.INK),
        m.text("Title", "ENDLESS MODE", [0, 196, 3], size=34, color=m.CREAM),
        {**m.sprite("Lock", m.MENU + "/Lock", [0, 105, 4]), "scale": 1.6},
        # Text and buttons stay within the drop-down windows' width: the offer window that opens
        # over this panel on a first visit must cover them.
        m.text("Text", "The store opens with the\nendless mode: 1000 books.", [0, 10, 4], size=28),
        {**m.button("UnlockButton", m.MENU + "/ButtonGold", [-150, -110, 2], (360, 110), "UNLOCK", "ShowWindow",
                    "BuyEndlessMode", label_size=36), "scale": 0.84},
        m.button("MainMenuButton", m.MENU + "/ButtonBlue", [170, -110, 2], (250, 96), "MAIN MENU",
                 "GoToMainScreen", "LockStore", label_size=26)]})
    objects.append(m.button("PlayButton", m.MENU + "/ButtonGold", [-160, -300, 0], (360, 110), "PLAY",
                            "GoToTournamentMode", "MenuScripts", label_size=40))
    objects.append(m.button("LeadersButton", m.MENU + "/ButtonBlue", [170, -300, 0], (250, 96), "LEADERS",
                            "GoToLeaderBoard", "MenuScripts", label_size=30))
    objects.append(m.button("FreeBooksButton", m.MENU + "/ButtonSmallBlue", [455, -300, 0], (210, 84), "+10 FREE",
                            "ShowRewardedVideo", "FreeBooksButton", label_size=26,
                            extra=[{"type": "AdvertisementFreeBook"}]))
    objects.append({"name": "Windows", "position": [0, -360, -90],
                    "components": [{"type": "ScreenEdge", "edge": "Bottom"}], "children": [
        {"name": "ConfirmWindow", "position": [0, 930, 0], "children": window(
            "ConfirmWindow", "", [("Buy", "BUY", f"{STORE}/BuyButton", -130,
                                   ("ConfirmBuy", "MenuScripts")),
                                  ("Close", "CLOSE", m.MENU + "/ButtonBlue", 130, ("CloseWindow", "MenuScripts"))],
            "UPGRADE")},
        # Each window at a depth of its own, so one that drops while another goes up passes
        # in front of it.
        {"name": "BuyEndlessMode", "position": [0, 930, -10], "components": [{"type": "BuyEndlessMode"}],
         "children": window("BuyEndlessMode", "", [
             ("Buy", "OPEN", m.MENU + "/ButtonGoldShort", -130, ("Buy", "BuyEndlessMode")),
             ("Close", "CLOSE", m.MENU + "/ButtonBlue", 130, ("CloseWindow", "BuyEndlessMode"))],
             "ENDLESS MODE")},
        # Accepting the offer puts it away and brings the purchase window in its place.
        {"name": "AskEndlessMode", "position": [0, 930, -20], "components": [{"type": "AskEndlessMode"}],
         "children": window("AskEndlessMode", "", [
             ("Yes", "YES", m.MENU + "/ButtonGoldShort", -130,
              ("CloseWindow", "AskEndlessMode",
               {"type": "TapMessage", "message": "ShowWindow", "target": "BuyEndlessMode"})),
             ("No", "LATER", m.MENU + "/ButtonBlue", 130, ("CloseWindow", "AskEndlessMode"))],
             "RABBI SAYS")},
    ]})
    objects.append(m.loading_screen())
    m.write_json(os.path.join(m.SCENES, "TournamentScreen.scene.json"), {"objects": objects})


if __name__ == "__main__":
    art()
    scene()
