#!/usr/bin/env python3
"""Writes the layouts of the cross-promotion views (app wall, exit dialog, recommendation
pop-ups, more-games buttons) into content/layouts/apps and content/layouts/moregames.

The cell grids are regular, so they are generated rather than typed; the output is committed and
only needs writing again after a change here. The format is described in docs/layout-format.md.
"""

import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "layouts"
DESIGN_W, DESIGN_H = 680, 1024
TEXT = [70, 40, 70]
# Centres of the four columns of a grid across the design width.
COLUMNS = [95, 255, 415, 575]
XIN_CELLS = 13
XIN_ROW_PITCH = 200
ROW_PITCH = 280


def node(kind, name="", **members):
    result = {"type": kind}
    if name:
        result["name"] = name
    result.update(members)
    return result


def sprite(name, image, position, **members):
    return node("sprite", name, image=image, position=position, **members)


def text(name, value, position, size=18, **members):
    return node("text", name, text=value, fontSize=size, position=position, color=TEXT,
                **members)


def app_cell(name, position, size=(150, 190), frame=130, tag=None):
    """A cell with its icon frame "kuang" and its "name" label, centred on position. Cells are
    renamed after their apps, so scripts reach them by tag."""
    w, h = size
    cell = node("node", name, position=position, size=[w, h], anchor=[0.5, 0.5],
                children=[
                    sprite("kuang", "apps/kuang.png", [w / 2, h - frame / 2 - 8]),
                    text("name", "", [w / 2, 22]),
                ])
    if tag is not None:
        cell["tag"] = tag
    return cell


def document(root, timeline=None):
    doc = {"format": "nubo-layout", "version": 1, "root": root}
    if timeline is not None:
        doc["timeline"] = timeline
    return doc


def app_wall():
    top = DESIGN_H - 120
    xin_cells = [
        app_cell(f"xin{i}", [COLUMNS[i % 4], top - 110 - XIN_ROW_PITCH * (i // 4)], tag=i)
        for i in range(XIN_CELLS)
    ]
    xin_rows = (XIN_CELLS + 3) // 4
    more_y = top - 20 - XIN_ROW_PITCH * xin_rows - 60
    return document(node("node", "apps_shu", size=[DESIGN_W, DESIGN_H], children=[
        sprite("title", "apps/apps_title.png", [DESIGN_W / 2, top + 50]),
        node("node", "gundong", children=[
            node("node", "xin", children=xin_cells),
            sprite("more_title", "apps/more_title.png", [DESIGN_W / 2, more_y + 40]),
            node("node", "gengduo", position=[0, more_y]),
        ]),
        sprite("end", "apps/apps_end.png", [DESIGN_W / 2, 0]),
        sprite("close", "apps/apps_close.png", [60, DESIGN_H - 60]),
    ]))


def app_wall_row():
    cells = [app_cell(f"cell{i}", [x, -ROW_PITCH / 2], tag=i) for i, x in enumerate(COLUMNS)]
    return document(node("node", "apps_1ceng_shu", size=[DESIGN_W, ROW_PITCH], children=[
        node("node", "gengduo", children=cells),
    ]))


def app_wall_background():
    return document(node("node", "apps_bj_shu", size=[DESIGN_W, DESIGN_H], children=[
        sprite("bj", "apps/apps_bj.png", [DESIGN_W / 2, DESIGN_H / 2]),
    ]))


def app_wall_close_bar():
    return document(node("node", "apps_shu_close", size=[DESIGN_W, DESIGN_H], children=[
        sprite("close", "apps/apps_close.png", [60, DESIGN_H - 60]),
    ]))


def exit_dialog():
    cells = []
    for i, x in enumerate([-180, 0, 180]):
        cell = node("node", f"cell{i}", tag=i, position=[x, 0], size=[140, 140],
                    anchor=[0.5, 0.5], children=[
                        sprite("wan", "apps/tuichu_wan.png", [70, 70]),
                        text("name", "", [70, -22]),
                    ])
        cells.append(cell)
    return document(node("node", "tuichu_shu", size=[DESIGN_W, DESIGN_H], children=[
        sprite("bg", "apps/tuichu_bg.png", [DESIGN_W / 2, DESIGN_H / 2]),
        text("title", "Leave the game?", [DESIGN_W / 2, 760], size=30),
        text("hint", "You may also like", [DESIGN_W / 2, 680], size=20),
        node("node", "gengduo", position=[DESIGN_W / 2, 560], children=cells),
        sprite("close", "apps/btn_close.png", [610, 800]),
        sprite("tuichu", "apps/btn_tuichu.png", [210, 330]),
        sprite("more_apps", "apps/btn_more_apps.png", [470, 330]),
    ]))


def recommendation():
    # Positions inside "bg", whose picture is 620 x 720.
    cells = [
        app_cell(f"cell{i}", [110 + 200 * (i % 3), 520 - 230 * (i // 3)], size=(170, 200))
        for i in range(6)
    ]
    return document(node("node", "app_zhanshi_shu", size=[DESIGN_W, DESIGN_H], children=[
        sprite("bg", "apps/zhanshi_bg.png", [DESIGN_W / 2, DESIGN_H / 2], children=[
            text("title", "You may also like", [310, 670], size=28),
            node("node", "kuang_root", children=cells),
            sprite("btn_more", "apps/btn_more.png", [310, 70]),
            sprite("btn_close", "apps/btn_close.png", [580, 680]),
        ]),
    ]))


def strip():
    xs = [150, 270, 390]
    cells = [node("node", f"cell{i}", tag=i + 1, position=[x, 30], size=[100, 100],
                  anchor=[0.5, 0.5]) for i, x in enumerate(xs)]
    names = [text(f"name{i}", "", [x, -36], size=14, tag=i + 1) for i, x in enumerate(xs)]
    installs = [sprite(f"anzhuang{i}", "apps/anzhuang.png", [x, -66], tag=i + 1)
                for i, x in enumerate(xs)]
    fade_in = [{"frame": 0, "value": 0}, {"frame": 24, "value": 255}]
    timeline = {"frameCount": 30, "tracks": [
        {"node": "root", "scale": [{"frame": 0, "value": [0.2, 0.2]},
                                   {"frame": 18, "value": [1.1, 1.1]},
                                   {"frame": 26, "value": [1, 1]}]},
        {"node": "strip_bg", "opacity": fade_in},
        {"node": "name_root", "opacity": fade_in},
        {"node": "anzhuang_root", "opacity": fade_in},
    ]}
    return document(node("node", "add_more_anim_node", children=[
        sprite("strip_bg", "apps/add_more_bg.png", [270, 10], z=-1),
        node("node", "root", children=cells),
        node("node", "name_root", children=names),
        node("node", "anzhuang_root", children=installs),
    ]), timeline)


def more_games_home():
    return document(node("node", "moregames_layout", size=[DESIGN_W, DESIGN_H], children=[
        sprite("moregames", "moregames/mainbtn_more_zh.png", [90, 90]),
    ]))


def more_games_bar():
    return document(node("node", "moregames_btn_layout", children=[
        sprite("moregames", "moregames/mainbtn_more_zh.png", [0, 0]),
    ]))


LAYOUTS = {
    "apps/apps_shu.csb": app_wall,
    "apps/apps_1ceng_shu.csb": app_wall_row,
    "apps/apps_bj_shu.csb": app_wall_background,
    "apps/apps_shu_close.csb": app_wall_close_bar,
    "apps/tuichu_shu.csb": exit_dialog,
    "apps/app_zhanshi_shu.csb": recommendation,
    "apps/add_more_anim_node.csb": strip,
    "moregames/moregames.csb": more_games_home,
    "moregames/moregames_btn.csb": more_games_bar,
}


def main():
    for name, build in LAYOUTS.items():
        path = OUT / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps(build(), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
