#!/usr/bin/env python3
"""Writes the sample pack's dress-up, venue, show and screenshot files: their layouts, the
venue curtain's skeleton, the petal rains and celebration sparkles, and the art manifest lines
of every picture they show that the look compositor does not draw.

Run from the repository root:  python3 content/tools/make_show_content.py
It rewrites the files below content/layouts, content/skeletons and content/particles that it owns
and prints the manifest section, which goes below the show heading of content/art.manifest.
"""
import json
from pathlib import Path

# The basket tool's writers: its manifest list, layouts, nodes, colours and particle files.
from make_basket_content import (art, colour, group, layout, manifest, rgb, screen, sprite,
                                 write_plist)

ROOT = Path(__file__).resolve().parents[1]
SKELETONS = ROOT / "skeletons" / "dragonbone"
PARTICLES = ROOT / "particles"


def slot(name, position, size):
    return group(name, [], position=list(position), size=list(size), anchor=[0.5, 0.5])


# ---- the girl -----------------------------------------------------------------------------

GIRL_SIZE = (400, 760)


def girl(position, scale, basket):
    """The flower girl with the look compositor's slots, back to front; her closed eyelids are
    "ren" -> "yanpi". In the show she also holds the basket slot "lanzi"."""
    children = [
        slot("toufa_hou", (200, 600), (280, 320)),
        sprite("ren", "3/ren.png", (200, 380), children=[
            sprite("yanpi", "3/yanpi.png", (120, 612))]),
        slot("xiezi", (200, 40), (160, 60)),
        slot("lianyiqun", (200, 300), (300, 360)),
        slot("xianglian", (200, 490), (120, 60)),
        slot("toufa", (200, 650), (260, 200)),
        slot("toushi", (270, 730), (100, 80)),
    ]
    if basket:
        # Until a basket is decorated in this run, she holds a plain one.
        children.append(group("lanzi", [sprite("lanzi_bj", "5/lanzi.png", (75, 70))],
                              position=[330, 330], size=[150, 140], anchor=[0.5, 0.5]))
    return group("girl", children, position=list(position), size=list(GIRL_SIZE),
                 anchor=[0.5, 0.5], scale=scale)


DRESS_TOOLS = [("toufa", "hair"), ("toushi", "head"), ("xianglian", "necklace"),
               ("lianyiqun", "dress"), ("xiezi", "shoes")]


def dressup():
    layout("3_bj.csb", screen("dress_bj", [sprite("bj", "3/bj.png", (340, 512))]))
    layout("3.csb", screen("dress", [girl((270, 540), 1, False)]))
    layout("3_ui.csb", screen("dress_tools", [
        sprite("bg", "3/shelf_bg.png", (340, 70), z=-1),
        group("tool", [group("tool1", [
            sprite(name, f"3/tool_{name}.png", (80 + 130 * i, 70), i + 1)
            for i, (name, _) in enumerate(DRESS_TOOLS)])]),
    ]))
    # The column at the right, above the shelf.
    layout("3_list.csb", screen("dress_list", [
        sprite("bg", "3/list_bg.png", (510, 150), anchor=[0, 0], z=-1),
        group("quyu", [], position=[520, 160], size=[140, 700]),
    ]))
    art("3/bj.png", (680, 1024), "rect", "#fdeef4", "-")
    art("3/ren.png", (240, 740), "roundrect", "#ffe0c2", "#8a5a3c")
    art("3/yanpi.png", (90, 20), "roundrect", "#c98b6a", "-")
    art("3/shelf_bg.png", (680, 140), "roundrect", "#ffe7f0", "#d94a72")
    art("3/list_bg.png", (160, 720), "roundrect", "#ffffffd0", "#ff7aa8")
    for name, label in DRESS_TOOLS:
        art(f"3/tool_{name}.png", (110, 110), "circle", "#ffd6e4", "#d94a72", label)


# ---- the venue ----------------------------------------------------------------------------

def venue_slots():
    """The venue's decoration slots, back to front; the curtain goes over them at run time."""
    return [
        slot("qiang", (340, 674), (680, 700)),
        slot("dimian", (340, 165), (680, 330)),
        slot("taizi", (340, 290), (400, 160)),
        slot("taizizhuozi", (575, 330), (140, 160)),
        slot("hualan", (90, 400), (120, 220)),
        slot("zhuozi", (150, 140), (220, 140)),
        slot("caidai", (340, 860), (400, 120)),
    ]


VENUE_TOOLS = [("qiang", "wall"), ("dimian", "floor"), ("taizi", "stage"),
               ("hualan", "stand"), ("caidai", "ribbon"), ("zhuozi", "table")]


def venue():
    layout("4_bj.csb", screen("venue", [sprite("bj", "4/bj.png", (340, 512)), *venue_slots()]))
    layout("4_ui.csb", screen("venue_tools", [
        sprite("bg", "4/shelf_bg.png", (340, 70), z=-1),
        group("tool", [group("tool1", [
            sprite(name, f"4/tool_{name}.png", (65 + 110 * i, 70), i + 1)
            for i, (name, _) in enumerate(VENUE_TOOLS)])]),
    ]))
    art("4/bj.png", (680, 1024), "rect", "#f6f0ff", "-")
    art("4/shelf_bg.png", (680, 140), "roundrect", "#efe6ff", "#7a5ad9")
    for name, label in VENUE_TOOLS:
        art(f"4/tool_{name}.png", (100, 100), "circle", "#e6dcff", "#7a5ad9", label)
    curtain()


def curtain():
    """Two drapes and a valance across the top of the venue, swaying; the origin is where the
    view places it, (338, 837) of the venue."""
    stem = "lianzi"
    folder = SKELETONS / stem
    folder.mkdir(parents=True, exist_ok=True)
    # Each part hangs from the top edge of the screen, 187 points above the origin (y down).
    top = -187
    parts = [("left", -250, (180, 380)), ("right", 250, (180, 380)), ("top", 0, (680, 80))]
    bones = [{"name": "root"}]
    slots = []
    displays = []
    sway = []
    atlas = []
    x = 0
    for name, px, (w, h) in parts:
        bones.append({"name": name, "parent": "root", "transform": {"x": px, "y": top}})
        slots.append({"name": name, "parent": name})
        displays.append({"name": name,
                         "display": [{"name": name, "transform": {"x": 0, "y": h / 2}}]})
        atlas.append({"name": name, "x": x, "y": 0, "width": w, "height": h})
        x += w
        if name != "top":
            turn = 3 if name == "left" else -3
            sway.append({"name": name, "rotateFrame": [
                {"duration": 30, "tweenEasing": 2, "rotate": 0},
                {"duration": 30, "tweenEasing": 2, "rotate": turn},
                {"duration": 0, "rotate": 0}]})
    ske = {"name": stem, "version": "5.5", "frameRate": 24,
           "armature": [{"name": stem, "type": "Armature", "frameRate": 24, "bone": bones,
                         "slot": slots, "skin": [{"name": "", "slot": displays}],
                         "animation": [{"name": stem, "duration": 60, "playTimes": 0,
                                        "bone": sway}]}]}
    height = max(h for _, _, (_, h) in parts)
    tex = {"name": stem, "imagePath": f"{stem}_tex.png", "width": x, "height": height,
           "SubTexture": atlas}
    (folder / f"{stem}_ske.json").write_text(json.dumps(ske, indent=1) + "\n")
    (folder / f"{stem}_tex.json").write_text(json.dumps(tex, indent=1) + "\n")
    art(f"dragonbone/{stem}/{stem}_tex.png", (x, height), "rect", "#d94a72", "#ffffff")


# ---- the show -----------------------------------------------------------------------------

def show():
    layout("5_bj.csb", screen("show_venue", [sprite("bj", "4/bj.png", (340, 512)),
                                             *venue_slots()]))
    man = sprite("man", "5/man.png", (455, 400), scale=0.62, children=[
        sprite("yanjing", "5/yanjing.png", (120, 640)),
        sprite("yanpi", "5/yanpi.png", (120, 640))])
    guests = sprite("ren", "5/ren.png", (600, 560), scale=0.5, children=[
        sprite("yanpi1", "5/yanpi.png", (70, 400)),
        sprite("yanpi2", "5/yanpi.png", (190, 400))])
    layout("5.csb", screen("show", [guests, man, girl((250, 360), 0.62, True)]))
    art("5/lanzi.png", (150, 140), "roundrect", "#c98b3a", "#7a4f1d", "plain|basket")
    art("5/man.png", (240, 760), "roundrect", "#3a3a5a", "#ffffff", "groom")
    art("5/yanjing.png", (90, 24), "roundrect", "#ffffff", "#222222")
    art("5/yanpi.png", (90, 24), "roundrect", "#c98b6a", "-")
    art("5/ren.png", (260, 480), "roundrect", "#b0c4de", "#4a5a7a", "guests")
    for n in range(1, 9):
        particle(PARTICLES / "huaban" / f"huaban{n}.plist", "huaban_lizi.png", rgb(colour(n)),
                 rain=True)
    art("particle/huaban/huaban_lizi.png", (32, 32), "heart", "#ffffff", "-")
    for n, tint in ((1, "#ffd23f"), (2, "#ff7aa8")):
        particle(PARTICLES / f"zhanshi{n}.plist", "xing_lizi.png", rgb(tint), rain=False)


def particle(path, texture, tint, rain):
    """A petal rain falling from a wide line for ever, or a sparkle burst of under a second."""
    keys = {
        "angle": 270 if rain else 90, "angleVariance": 20 if rain else 180,
        "blendFuncDestination": 771, "blendFuncSource": 770,
        "duration": -1 if rain else 0.3, "emitterType": 0,
        "finishColorAlpha": 0.6 if rain else 0, "finishColorBlue": tint[2],
        "finishColorGreen": tint[1], "finishColorRed": tint[0],
        "finishParticleSize": 22 if rain else 8,
        "gravityx": 0, "gravityy": -20 if rain else -80,
        "maxParticles": 60 if rain else 40,
        "particleLifespan": 7.0 if rain else 1.2, "particleLifespanVariance": 1.0 if rain else 0.3,
        "rotationEnd": 360, "rotationEndVariance": 180, "rotationStart": 0,
        "rotationStartVariance": 180,
        "sourcePositionVariancex": 360 if rain else 10, "sourcePositionVariancey": 0,
        "speed": 160 if rain else 220, "speedVariance": 40 if rain else 80,
        "startColorAlpha": 1, "startColorBlue": tint[2], "startColorGreen": tint[1],
        "startColorRed": tint[0], "startParticleSize": 26 if rain else 30,
        "startParticleSizeVariance": 6,
    }
    write_plist(path, keys, texture)


# ---- the screenshot pop-up ----------------------------------------------------------------

def printscreen():
    layout("printscreen/printscreen.csb", screen("printscreen", [
        sprite("png", "printscreen/kuang.png", (340, 560)),
        slot("core", (340, 560), (400, 680)),
        sprite("close", "printscreen/close.png", (590, 950)),
        sprite("photo", "printscreen/photo.png", (220, 120)),
        sprite("email", "printscreen/email.png", (460, 120)),
    ]))
    art("printscreen/printscreen_alpha_bg.png", (680, 1024), "rect", "#000000a0", "-")
    art("printscreen/kuang.png", (440, 720), "roundrect", "#ffffff", "#ff7aa8")
    art("printscreen/close.png", (90, 90), "circle", "#e71d36", "#ffffff", "X")
    art("printscreen/photo.png", (200, 90), "roundrect", "#5bc98a", "#ffffff", "save|photo")
    art("printscreen/email.png", (200, 90), "roundrect", "#5bc0eb", "#ffffff", "send|e-mail")


def main():
    dressup()
    venue()
    show()
    printscreen()
    print("\n".join(manifest))


if __name__ == "__main__":
    main()
