#!/usr/bin/env python3
"""Writes the sample server's data under content/server: the three app lists, the policy text,
one small PNG icon per app and the package names the simulated host reports as installed.

Run it from anywhere; the output is committed, so it only needs running again after a change here.
Icon URLs use a placeholder host that the sample server replaces by its own address when serving.
"""

import json
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "server"
PLACEHOLDER = "http://sample-server.invalid"
GAME_PACKAGE = "com.korvan.Veldoria.huawei"
ICON_SIZE = 48

# name, package suffix, colour, shape
APPS = [
    ("Cake Shop", "cakeshop", (232, 94, 122), "circle"),
    ("Pet Salon", "petsalon", (94, 170, 232), "square"),
    ("Ice Cream", "icecream", (250, 210, 90), "triangle"),
    ("Garden Party", "gardenparty", (110, 200, 120), "diamond"),
    ("Princess Tea", "princesstea", (200, 120, 220), "ring"),
    ("Baby Care", "babycare", (255, 160, 100), "circle"),
    ("Nail Studio", "nailstudio", (230, 70, 70), "square"),
    ("Pizza Chef", "pizzachef", (240, 140, 40), "triangle"),
    ("Ocean Friends", "oceanfriends", (40, 150, 200), "diamond"),
    ("Fairy Dress", "fairydress", (170, 90, 200), "ring"),
    ("Candy Town", "candytown", (255, 105, 180), "circle"),
    ("Farm Day", "farmday", (150, 110, 60), "square"),
    ("Snow Castle", "snowcastle", (160, 210, 240), "triangle"),
    ("Hair Salon", "hairsalon", (120, 60, 40), "diamond"),
    ("Doll House", "dollhouse", (240, 180, 200), "ring"),
    ("Juice Bar", "juicebar", (120, 220, 60), "circle"),
    ("Dino Park", "dinopark", (60, 120, 60), "square"),
    ("Birthday Fun", "birthdayfun", (250, 120, 150), "triangle"),
    ("Ballet Star", "balletstar", (220, 150, 240), "diamond"),
    ("Kitty Care", "kittycare", (200, 160, 120), "ring"),
    ("Space Trip", "spacetrip", (40, 40, 120), "circle"),
    ("Music Band", "musicband", (230, 200, 40), "square"),
    ("Beach Day", "beachday", (250, 220, 150), "triangle"),
    ("Bakery", "bakery", (190, 130, 80), "diamond"),
    ("甜甜蛋糕店", "tiantiandangao", (255, 120, 160), "ring"),
    ("宝宝爱刷牙", "baobaoshuaya", (90, 200, 230), "circle"),
    ("小公主的梦幻婚礼派对", "menghuanhunli", (230, 120, 200), "diamond"),
    ("Princess Tea Party Deluxe", "teapartydeluxe", (180, 110, 230), "square"),
    ("Zoo Keeper", "zookeeper", (120, 170, 60), "triangle"),
    ("花园小屋", "huayuanxiaowu", (100, 190, 110), "ring"),
    ("Broken Icon", "brokenicon", (0, 0, 0), "broken"),
]

# Apps the simulated host reports as installed, besides the game itself.
INSTALLED = ["petsalon", "pizzachef", "kittycare"]

# Which apps each list holds, by index into APPS, in response order. The xin list fills every
# one of the app wall's thirteen new-app cells; the huobao list gives more than fourteen hot apps
# (so the badged cells are spread apart), Chinese names, names longer than 18 bytes and one icon
# that does not decode; the tuichu list has more apps than the exit dialog's three cells.
LISTS = {
    1: [0, 2, 4, 6, 1, 8, 10, 12, 24],
    2: [3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 5, 25, 26, 27, 28, 29],
    5: list(range(31)),
}
RECOMMENDED = {0, 3, 10, 15}


def package(suffix):
    return "com.korvan." + suffix


def app_entry(index):
    name, suffix, _, _ = APPS[index]
    icon = f"{PLACEHOLDER}/icons/{suffix}.png"
    return {
        "app_id": 1000 + index,
        "app_name": name,
        "app_link": f"market://details?id={package(suffix)}",
        "app_image": icon,
        "ac_image2": icon,
        "ac_image1": icon,
        "is_recommend": 1 if index in RECOMMENDED else 0,
        "app_desc": "a promoted app",
    }


def game_entry():
    return {
        "app_id": 999,
        "app_name": "Veldoria",
        "app_link": f"market://details?id={GAME_PACKAGE}",
        "app_image": f"{PLACEHOLDER}/icons/cakeshop.png",
        "ac_image2": "",
        "ac_image1": "",
        "is_recommend": 1,
    }


def inside(shape, x, y):
    c = (ICON_SIZE - 1) / 2
    dx, dy = x - c, y - c
    r = ICON_SIZE * 0.38
    if shape == "circle":
        return dx * dx + dy * dy <= r * r
    if shape == "square":
        return abs(dx) <= r * 0.85 and abs(dy) <= r * 0.85
    if shape == "triangle":
        top, bottom = c - r, c + r
        if not top <= y <= bottom:
            return False
        half = (y - top) / (bottom - top) * r
        return abs(dx) <= half
    if shape == "diamond":
        return abs(dx) + abs(dy) <= r
    if shape == "ring":
        d = dx * dx + dy * dy
        return (r * 0.55) ** 2 <= d <= r * r
    raise ValueError(shape)


# What the server sends for an icon that does not decode.
BROKEN_ICON = b"this is not a picture"


def png(colour, shape):
    if shape == "broken":
        return BROKEN_ICON
    background = tuple(min(255, 160 + v // 3) for v in colour)
    rows = bytearray()
    for y in range(ICON_SIZE):
        rows.append(0)
        for x in range(ICON_SIZE):
            rows.extend((*(colour if inside(shape, x, y) else background), 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", ICON_SIZE, ICON_SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


POLICY = (
    '<p style="text-align:center"><strong>Privacy Policy</strong></p>'
    "<p>Last updated: 1 March 2024<br/>This policy explains what the game collects and why.</p>"
    "<p><strong>1. What we collect</strong><br/>"
    "The device model, the system version&nbsp;and the list of installed apps, which we use only "
    "to choose which of our apps to show you.<br/>"
    "We do not collect names, addresses, photos or contacts.</p>"
    "<p><strong>2. Advertising</strong><br/>"
    "Advertisements are shown by our partners&nbsp;&amp; may use an advertising identifier.<br/>"
    'You can turn personalised advertising off in the <em>system settings</em>.</p>'
    "<p><strong>3. Children</strong><br/>"
    "The game is made for children &lt;13&gt; together with their parents.<br/><br/>"
    "Parents may ask us at any time to delete any data.</p>"
    '<p><span style="color:#888">Contact: privacy@example.org</span></p>'
    # The same policy in Chinese, long enough that the policy box has to scroll, with lines that
    # only break between characters.
    '<p style="text-align:center"><strong>隐私政策</strong></p>'
    "<p>更新日期：2024年3月1日<br/>本政策说明本游戏收集哪些信息以及收集这些信息的原因。"
    "请您在使用本游戏之前仔细阅读并充分理解本政策的全部内容。</p>"
    "<p><strong>一、我们收集的信息</strong><br/>"
    "为了向您推荐我们的其他应用，我们会读取设备型号、系统版本以及已安装应用的列表。"
    "这些信息仅用于选择展示哪些应用，不会用于任何其他目的。<br/>"
    "我们不会收集您的姓名、住址、照片或通讯录。</p>"
    "<p><strong>二、广告</strong><br/>"
    "本游戏中的广告由我们的合作伙伴展示，合作伙伴可能会使用广告标识符。"
    "您可以在<em>系统设置</em>中关闭个性化广告。<br/>"
    "观看激励视频广告后可以解锁部分装扮物品，是否观看完全由您决定。</p>"
    "<p><strong>三、儿童</strong><br/>"
    "本游戏适合儿童在家长陪同下使用。家长可以随时联系我们，要求删除与孩子有关的任何数据。"
    "<br/><br/>我们不会在未经家长同意的情况下收集儿童的个人信息。</p>"
    "<p><strong>四、信息的保存</strong><br/>"
    "游戏进度只保存在您的设备上。卸载游戏后，这些数据会随之删除。"
    "隐私政策的文字每次启动时从服务器重新获取，不会保存在设备上。</p>"
    "<p><strong>五、政策的更新</strong><br/>"
    "我们可能会不时更新本政策。更新后的政策会在游戏中展示，"
    "如果您继续使用本游戏，即表示您同意更新后的政策。</p>"
    "<p><strong>六、联系我们</strong><br/>"
    "如果您对本政策有任何疑问、意见或建议，请通过以下方式与我们联系：privacy@example.org。"
    "我们将在十五个工作日内答复。</p>"
)


def main():
    (OUT / "icons").mkdir(parents=True, exist_ok=True)
    for _, suffix, colour, shape in APPS:
        (OUT / "icons" / f"{suffix}.png").write_bytes(png(colour, shape))
    for list_type, indices in LISTS.items():
        apps = [app_entry(i) for i in indices]
        if list_type == 5:
            apps.insert(5, game_entry())
        body = {"code": 200, "msg": "ok", "data": {"apps": apps}}
        (OUT / f"appList_type{list_type}.json").write_text(
            json.dumps(body, indent=1, ensure_ascii=False) + "\n")
    policy = {"code": 200, "data": {"p_type": 1, "p_content": POLICY}}
    (OUT / "protocal_p_type1.json").write_text(
        json.dumps(policy, indent=1, ensure_ascii=False) + "\n")
    installed = [GAME_PACKAGE] + [package(s) for s in INSTALLED]
    (OUT / "installed_apps.txt").write_text("\n".join(installed) + "\n")


if __name__ == "__main__":
    main()
