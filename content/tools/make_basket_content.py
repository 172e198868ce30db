#!/usr/bin/env python3
"""Writes the sample pack's basket and look files: the weaving and decoration layouts, the
skeletons of the animated hair styles and dresses, the ribbon particles, and
the art manifest lines of every picture they and the look compositor show.

Run from the repository root:  python3 content/tools/make_basket_content.py
It rewrites the files below content/layouts, content/skeletons and content/particles that it owns
and prints the manifest section, which goes between the basket markers of content/art.manifest.
"""
import json
import math
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
LAYOUTS = ROOT / "layouts"
SKELETONS = ROOT / "skeletons" / "dragonbone"
PARTICLES = ROOT / "particles"

manifest = []


def art(name, size, shape, fill, outline, label=""):
    manifest.append(f"{name:<34} {size[0]}x{size[1]:<6} {shape:<10} {fill:<10} {outline:<10} {label}".rstrip())


def layout(name, root):
    doc = {"format": "nubo-layout", "version": 1, "root": root}
    path = LAYOUTS / name
    path.write_text(json.dumps(doc, indent=1) + "\n")


def sprite(name, image, position, tag=None, **extra):
    node = {"type": "sprite", "name": name, "image": image, "position": list(position)}
    if tag is not None:
        node["tag"] = tag
    node.update(extra)
    return node


def group(name, children, **extra):
    node = {"type": "node", "name": name, "children": children}
    node.update(extra)
    return node


def screen(name, children):
    return group(name, children, size=[680, 1024])


# ---- weaving ------------------------------------------------------------------------------

# Each part: its finished picture and place, and the targets of its path in order. Closed parts
# lead back from the last target into target 1 (segment tag 0); the handle is open.
WEAVE_PARTS = [
    ("dibu", (300, 110), (340, 430), [(190, 430), (340, 380), (490, 430), (340, 480)], True),
    ("weilan", (340, 70), (340, 650),
     [(175, 650), (260, 620), (420, 620), (505, 650), (340, 685)], True),
    ("bian", (320, 200), (340, 540),
     [(180, 460), (180, 620), (340, 570), (500, 620), (500, 460), (340, 510)], True),
    ("bashou", (320, 150), (340, 760), [(180, 690), (500, 690)], False),
]
PART_LABELS = {"dibu": "bottom", "weilan": "rim", "bian": "sides", "bashou": "handle"}
SEGMENT = "2/weave/xian.png"


def segment(tag, start, end):
    dx, dy = end[0] - start[0], end[1] - start[1]
    length = math.hypot(dx, dy)
    angle = -math.degrees(math.atan2(dy, dx))
    middle = ((start[0] + end[0]) / 2, (start[1] + end[1]) / 2)
    return sprite("xian", SEGMENT, middle, tag, scale=[round(length / 10, 3), 1.2],
                  rotation=round(angle, 2))


def hint_group(name, targets, closed):
    children = []
    count = len(targets)
    for index, point in enumerate(targets):
        tag = index + 1
        children.append(sprite("shu", "2/weave/shu.png", (point[0], point[1] + 26), tag))
    for index in range(1, count):
        children.append(segment(index, targets[index - 1], targets[index]))
    if closed:
        children.append(segment(0, targets[-1], targets[0]))
    for index, point in enumerate(targets):
        children.append(sprite("tishi", f"2/weave/tishi{index + 1}.png", point, index + 1))
    return group(name + "_tishi", children)


def weaving():
    parts = []
    hints = []
    for name, size, place, targets, closed in WEAVE_PARTS:
        parts.append(sprite(name, f"2/weave/{name}.png", place))
        art(f"2/weave/{name}.png", size, "roundrect", "#c98b3a", "#7a4f1d", PART_LABELS[name])
        hints.append(hint_group(name, targets, closed))
    # The sides go behind the bottom and the rim, the handle over all.
    parts = [parts[2], parts[0], parts[1], parts[3]]
    children = [*parts,
                sprite("bu", "2/weave/bu.png", (340, 640)),
                sprite("mutou", "2/weave/mutou_place.png", (340, 300)),
                *hints]
    layout("2.csb", screen("weave", children))
    layout("2_bj.csb", screen("basket_bj", [sprite("bj", "2/weave/bj.png", (340, 512))]))
    layout("2_ui.csb", screen("weave_tools", [
        sprite("bg", "2/weave/shelf_bg.png", (340, 85), z=-1),
        group("tool", [group("tool1", [
            sprite("yingzi", "2/weave/yingzi.png", (220, 50), 1),
            sprite("mutou", "2/weave/mutou.png", (220, 95), 1),
            sprite("yingzi", "2/weave/yingzi.png", (460, 50), 2),
            sprite("bu", "2/weave/bu_tool.png", (460, 95), 2),
        ])]),
    ]))
    art("2/weave/bj.png", (680, 1024), "rect", "#fdf1dc", "-")
    art("2/weave/bu.png", (360, 90), "roundrect", "#ff9fb8e0", "#d94a72", "cloth")
    art("2/weave/mutou_place.png", (220, 70), "roundrect", "#ffffff80", "#c98b3a", "drop|strip here")
    art("2/weave/xian.png", (10, 10), "rect", "#8a5a2b", "-")
    art("2/weave/shu.png", (14, 56), "rect", "#6b4420", "-")
    for n in range(1, 7):
        art(f"2/weave/tishi{n}.png", (56, 56), "circle", "#ffffffc0", "#2e86de", str(n))
    art("2/weave/shelf_bg.png", (680, 170), "roundrect", "#ffe7c4", "#c98b3a")
    art("2/weave/yingzi.png", (120, 24), "circle", "#00000050", "-")
    art("2/weave/mutou.png", (170, 50), "roundrect", "#d9a066", "#7a4f1d", "wood strip")
    art("2/weave/bu_tool.png", (110, 90), "roundrect", "#ff9fb8", "#d94a72", "cloth")


# ---- decoration ---------------------------------------------------------------------------

BASKET_TOOLS = [("dibu", "base"), ("huabian", "rim"), ("guajian", "pendant"),
                ("zhuangshi", "flowers")]


def decoration():
    basket = group("lanzi", [
        sprite("lanzi_bj", "2/dress/lanzi.png", (150, 120)),
        group("dibu", [], position=[150, 40], size=[240, 120], anchor=[0.5, 0.5]),
        group("huabian", [], position=[150, 225], size=[300, 60], anchor=[0.5, 0.5]),
        group("huaban", [], position=[150, 262], size=[220, 90], anchor=[0.5, 0.5]),
        group("zhuangshi", [], position=[150, 120], size=[100, 100], anchor=[0.5, 0.5]),
        group("guajian", [], position=[270, 150], size=[70, 110], anchor=[0.5, 0.5]),
    ], position=[340, 330], size=[300, 280], anchor=[0.5, 0.5])
    layout("2_dress.csb", screen("basket_dress", [
        sprite("ren", "2/dress/ren.png", (340, 600), children=[
            sprite("yanpi", "2/dress/yanpi.png", (150, 520))]),
        basket,
        sprite("sure", "2/dress/sure.png", (110, 300)),
    ]))
    layout("2_dress_ui.csb", screen("basket_dress_tools", [
        sprite("bg", "2/dress/shelf_bg.png", (340, 85), z=-1),
        group("tool", [group("tool1", [
            sprite(name, f"2/dress/tool_{name}.png", (90 + 115 * i, 90), i + 1)
            for i, (name, _) in enumerate(BASKET_TOOLS)])]),
    ]))
    pages = []
    for page in range(2):
        tools = [sprite("huaban", f"2/2/huaban_ui{page * 4 + i + 1}.png", (110 + 150 * i, 90),
                        page * 4 + i + 1) for i in range(4)]
        pages.append(group(f"tool{page + 1}", tools, position=[680 * page, 0]))
    layout("2_dress_ui1.csb", screen("petal_tools", [
        sprite("bg", "2/dress/shelf_bg.png", (340, 85), z=-1),
        group("tool", pages),
    ]))
    layout("list.csb", screen("list", [
        sprite("bg", "2/dress/list_bg.png", (515, 200), anchor=[0, 0], z=-1),
        group("quyu", [], position=[525, 210], size=[140, 660]),
    ]))
    art("2/dress/ren.png", (300, 600), "roundrect", "#ffe0c2", "#8a5a3c", "flower girl")
    art("2/dress/yanpi.png", (90, 20), "roundrect", "#c98b6a", "-")
    art("2/dress/lanzi.png", (280, 200), "roundrect", "#c98b3a", "#7a4f1d")
    art("2/dress/sure.png", (150, 70), "roundrect", "#5bc98a", "#ffffff", "done")
    art("2/dress/shelf_bg.png", (680, 170), "roundrect", "#ffe7c4", "#c98b3a")
    art("2/dress/list_bg.png", (160, 680), "roundrect", "#ffffffd0", "#ff7aa8")
    for name, label in BASKET_TOOLS:
        art(f"2/dress/tool_{name}.png", (100, 100), "circle", "#ffd6e4", "#d94a72", label)


# ---- the look's pictures --------------------------------------------------------------------

PALETTE = ["#ff7aa8", "#5bc0eb", "#ffd23f", "#8cd867", "#b388eb", "#f4a259", "#2ec4b6",
           "#e71d36", "#ff9f1c", "#3a86c8", "#c3a6ff", "#9be39b", "#ffb38a", "#7ec8e3",
           "#f15bb5", "#00bbf9"]


def colour(n):
    return PALETTE[(n - 1) % len(PALETTE)]


ANIMATED_FRONT = {2, 3, 4, 7, 9, 10}
ANIMATED_BACK = {1, 3, 6, 7, 9, 10}
PICTURE_DRESSES = {1, 7}


def skeleton(stem, size, label, n):
    folder = SKELETONS / stem
    folder.mkdir(parents=True, exist_ok=True)
    w, h = size
    ske = {
        "name": stem, "version": "5.5", "frameRate": 24,
        "armature": [{
            "name": stem, "type": "Armature", "frameRate": 24,
            "bone": [{"name": "root"}, {"name": "body", "parent": "root"}],
            "slot": [{"name": "body", "parent": "body"}],
            "skin": [{"name": "", "slot": [{"name": "body", "display": [{"name": "body"}]}]}],
            "animation": [{
                "name": stem, "duration": 48, "playTimes": 0,
                "bone": [{"name": "body", "rotateFrame": [
                    {"duration": 24, "tweenEasing": 2, "rotate": -3},
                    {"duration": 24, "tweenEasing": 2, "rotate": 3},
                    {"duration": 0, "rotate": -3}]}],
            }],
        }],
    }
    tex = {"name": stem, "imagePath": f"{stem}_tex.png", "width": w, "height": h,
           "SubTexture": [{"name": "body", "x": 0, "y": 0, "width": w, "height": h}]}
    (folder / f"{stem}_ske.json").write_text(json.dumps(ske, indent=1) + "\n")
    (folder / f"{stem}_tex.json").write_text(json.dumps(tex, indent=1) + "\n")
    art(f"dragonbone/{stem}/{stem}_tex.png", size, "roundrect", colour(n), "#ffffff",
        f"{label} {n}|moving")


def ribbon_particle(path, texture, rgb):
    keys = {
        "angle": 90, "angleVariance": 40,
        "blendFuncDestination": 771, "blendFuncSource": 770,
        "duration": -1, "emitterType": 0,
        "finishColorAlpha": 0, "finishColorBlue": rgb[2], "finishColorGreen": rgb[1],
        "finishColorRed": rgb[0], "finishParticleSize": 14,
        "gravityx": 0, "gravityy": -60,
        "maxParticles": 50,
        "particleLifespan": 2.0, "particleLifespanVariance": 0.2,
        "rotationEnd": 360, "rotationEndVariance": 180, "rotationStart": 0,
        "rotationStartVariance": 180,
        "sourcePositionVariancex": 260, "sourcePositionVariancey": 6,
        "speed": 30, "speedVariance": 20,
        "startColorAlpha": 1, "startColorBlue": rgb[2], "startColorGreen": rgb[1],
        "startColorRed": rgb[0], "startParticleSize": 26,
        "startParticleSizeVariance": 6,
    }
    write_plist(path, keys, texture)


def write_plist(path, keys, texture):
    """A particle description: the numeric keys in order, then the texture beside it."""
    body = []
    for key in sorted(keys):
        value = keys[key]
        kind = "real" if isinstance(value, float) else "integer"
        body.append(f"\t<key>{key}</key>\n\t<{kind}>{value}</{kind}>")
    body.append(f"\t<key>textureFileName</key>\n\t<string>{texture}</string>")
    body.append("\t<key>textureImageData</key>\n\t<string></string>")
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n' + "\n".join(body) + "\n</dict>\n</plist>\n")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def rgb(hex_colour):
    return tuple(round(int(hex_colour[i:i + 2], 16) / 255, 2) for i in (1, 3, 5))


def look():
    for n in range(1, 11):
        if n in ANIMATED_FRONT:
            skeleton(f"toufa_qian{n}", (260, 200), "front hair", n)
        else:
            art(f"3/1/toufa_qian{n}.png", (260, 200), "roundrect", colour(n), "#ffffff",
                f"front hair {n}")
        if n in ANIMATED_BACK:
            skeleton(f"toufa_hou{n}", (280, 320), "back hair", n)
        elif n != 5:
            art(f"3/1/toufa_hou{n}.png", (280, 320), "roundrect", colour(n), "#ffffff",
                f"back hair {n}")
        art(f"3/1/toushi{n}.png", (100, 80), "star", colour(n), "#ffffff", f"head {n}")
        art(f"3/1/xianglian{n}.png", (120, 60), "roundrect", colour(n), "#ffffff",
            f"necklace {n}")
        art(f"3/1/xie{n}.png", (160, 60), "roundrect", colour(n), "#ffffff", f"shoes {n}")
    for n in range(1, 17):
        if n in PICTURE_DRESSES:
            art(f"3/1/yifu{n}.png", (300, 360), "roundrect", colour(n), "#ffffff", f"dress {n}")
        else:
            skeleton(f"yifu{n}", (300, 360), "dress", n)
    for n in range(1, 9):
        art(f"4/1/qiang{n}.png", (680, 700), "rect", colour(n), "-", f"wall {n}")
        art(f"4/1/dimian{n}.png", (680, 330), "rect", colour(n + 4), "-", f"floor {n}")
        art(f"4/1/ditan{n}.png", (400, 160), "roundrect", colour(n), "#ffffff", f"stage {n}")
        art(f"4/1/xiangbinta{n}.png", (140, 160), "roundrect", colour(n), "#ffffff",
            f"side|table {n}")
        art(f"4/1/hualan{n}.png", (120, 220), "roundrect", colour(n), "#ffffff",
            f"flower|stand {n}")
        art(f"4/1/zhuoyi{n}.png", (220, 140), "roundrect", colour(n), "#ffffff", f"table {n}")
        art(f"2/1/dianbu{n}.png", (220, 70), "roundrect", colour(n), "#ffffff", f"base {n}")
        art(f"2/1/huabian{n}.png", (300, 60), "roundrect", colour(n), "#ffffff", f"rim {n}")
        art(f"2/1/zhuangshihua{n}.png", (100, 100), "star", colour(n), "#ffffff",
            f"flowers {n}")
        art(f"2/1/zhuangshi{n}.png", (70, 110), "heart", colour(n), "#ffffff", f"pendant {n}")
        art(f"2/1/huangban{n}.png", (220, 90), "roundrect", colour(n), "#ffffff",
            f"petals {n}")
        for half in (1, 2):
            ribbon_particle(PARTICLES / "caidai" / f"caidai{n}_{half}.plist", "caidai_lizi.png",
                            rgb(colour(n + half - 1)))
    art("particle/caidai/caidai_lizi.png", (32, 16), "rect", "#ffffff", "-")


def icons():
    art("common/clear.png", (100, 100), "circle", "#ffffff", "#e71d36", "none")
    lists = [("3/2/toufa_ui", 10, "hair"), ("3/2/toushi_ui", 10, "head"),
             ("3/2/xianglian_ui", 10, "necklace"), ("3/2/yifu_ui", 16, "dress"),
             ("3/2/xie_ui", 10, "shoes"), ("4/2/qiang_ui", 8, "wall"),
             ("4/2/dimian_ui", 8, "floor"), ("4/2/ditan_ui", 8, "stage"),
             ("4/2/hualan_ui", 8, "stand"), ("4/2/caidai_ui", 8, "ribbon"),
             ("4/2/zhuozi_ui", 8, "table"), ("2/2/dianbu_ui", 8, "base"),
             ("2/2/huabian_ui", 8, "rim"), ("2/2/xiaoguajian_ui", 8, "pendant"),
             ("2/2/zhuangshihua_ui", 8, "flowers"), ("2/2/huaban_ui", 8, "petals")]
    for prefix, count, label in lists:
        for n in range(1, count + 1):
            art(f"{prefix}{n}.png", (100, 100), "roundrect", colour(n), "#ffffff",
                f"{label}|{n}")


def main():
    weaving()
    decoration()
    look()
    icons()
    print("\n".join(manifest))


if __name__ == "__main__":
    main()
