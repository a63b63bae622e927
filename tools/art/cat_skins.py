"""The characters of Mivo Cats: one row per skin, in shop order.

A skin is a palette, a coat pattern and a few accessories; cat_parts.py draws
every part from these, so all skins share one silhouette and one rig and differ
only where a player looks (colours, markings, what the cat wears).

The first two rows are the default characters of the left and the right cat.
`color` is the cat colour the skin belongs to (brown or pink, the two object
colours of the field); every cat may wear any skin.
"""

# Outline and pupil colours are kept dark and warm (brown skins) or dark plum
# (pink skins) so that a skin reads as one of the two families at a glance.
BROWN_LINE = "#4a2818"
PINK_LINE = "#6a3250"

SKINS = [
    dict(id="mocha", name="Mocha", color="brown", unlock="Free", price=0,
         pattern="tabby", accessories=["collar_bell"],
         fur="#e3a45f", shade="#c27e3c", dark="#9a5526", belly="#fff1d8", line=BROWN_LINE,
         ear_in="#f4a595", cheek="#f26d5b", nose="#d8716b", iris="#8cc04a", iris_light="#c8e87a",
         pupil="#2a170d", paw="#fff1d8", accent="#6b351a", accent2="#ffc845"),
    dict(id="berry", name="Berry", color="pink", unlock="Free", price=0,
         pattern="plain", accessories=["ear_bow", "tail_bow"],
         fur="#fffafc", shade="#efd6e3", dark="#ffc2da", belly="#ffffff", line=PINK_LINE,
         ear_in="#ff9dc2", cheek="#ff7fae", nose="#ff6f9f", iris="#4f9be0", iris_light="#a9d8ff",
         pupil="#1f1030", paw="#ffffff", accent="#ff4f8b", accent2="#d3306b"),
    dict(id="latte", name="Latte", color="brown", unlock="Currency", price=300,
         pattern="points", accessories=["scarf"],
         fur="#f3dcc0", shade="#dcbf9c", dark="#7a4a2e", belly="#fffaf0", line=BROWN_LINE,
         ear_in="#e9a99a", cheek="#f08a72", nose="#8e5a44", iris="#5fb0ea", iris_light="#bfe6ff",
         pupil="#1c2440", paw="#7a4a2e", accent="#e0673a", accent2="#fff1d8"),
    dict(id="bubblegum", name="Bubblegum", color="pink", unlock="Currency", price=300,
         pattern="hearts", accessories=["star_clip"],
         fur="#ff8cc0", shade="#ee6aa6", dark="#ffffff", belly="#ffe0ef", line="#6a2350",
         ear_in="#ffd1e6", cheek="#ff5f9e", nose="#e2447f", iris="#a86be0", iris_light="#dcc0ff",
         pupil="#2a1038", paw="#ffe3f0", accent="#ffd54a", accent2="#e0962a"),
    dict(id="cocoa", name="Cocoa", color="brown", unlock="Currency", price=600,
         pattern="tuxedo", accessories=["bow_tie"],
         fur="#6e4128", shade="#55301c", dark="#4a2818", belly="#fff4e4", line="#2e170b",
         ear_in="#e79a8c", cheek="#f08a72", nose="#e88a8a", iris="#f2b84b", iris_light="#ffe29a",
         pupil="#1e0f06", paw="#fff4e4", accent="#e8334f", accent2="#ffffff"),
    dict(id="peach", name="Peach", color="pink", unlock="Currency", price=600,
         pattern="calico", accessories=["flower_crown"],
         fur="#fff0e6", shade="#f7d3c0", dark="#ffab86", patch2="#9a6a4e", belly="#ffffff", line="#6a3a40",
         ear_in="#ff9db0", cheek="#ff8fa3", nose="#f0728c", iris="#4fbfa2", iris_light="#b8f0de",
         pupil="#1a2a26", paw="#ffffff", accent="#ff7fae", accent2="#ffe066"),
    dict(id="caramel", name="Caramel", color="brown", unlock="Ad", price=3,
         pattern="bold_tabby", accessories=["glasses"],
         fur="#f0a13c", shade="#d07f22", dark="#b35f14", belly="#fff0cf", line="#5a2d10",
         ear_in="#f7b39a", cheek="#f2704f", nose="#c9604a", iris="#5fae6e", iris_light="#b9e6a0",
         pupil="#221408", paw="#fff0cf", accent="#5a2d10", accent2="#bfe9ff"),
    dict(id="marshmallow", name="Marshmallow", color="pink", unlock="Ad", price=3,
         pattern="fluffy", accessories=["crown", "heart_tip"],
         fur="#f0e2ff", shade="#dcc6f2", dark="#d2b0f0", belly="#ffffff", line="#5a3a6e",
         ear_in="#ffb8d8", cheek="#ff9cc8", nose="#f27aa5", iris="#e45f9a", iris_light="#ffc0dc",
         pupil="#2a1030", paw="#ffffff", accent="#ffd54a", accent2="#ff6f9f"),
    dict(id="hazel", name="Hazel", color="brown", unlock="Progression", price=3,
         pattern="spots", accessories=["acorn_hat"],
         fur="#bf9a78", shade="#9f7a58", dark="#5e4030", belly="#fff3df", line=BROWN_LINE,
         ear_in="#eea896", cheek="#ee7c62", nose="#b86a58", iris="#62c7b4", iris_light="#c4f3e8",
         pupil="#172622", paw="#fff3df", accent="#8a5530", accent2="#c9903e"),
    dict(id="sakura", name="Sakura", color="pink", unlock="Progression", price=6,
         pattern="tabby", accessories=["blossom", "heart_collar"],
         fur="#ffd6e0", shade="#f5b4c5", dark="#ea8aa6", belly="#fff6f8", line=PINK_LINE,
         ear_in="#ffffff", cheek="#ff7fa0", nose="#e8607f", iris="#5aa0d8", iris_light="#bfe0ff",
         pupil="#1d1a36", paw="#fff6f8", accent="#ff8fb0", accent2="#ffe066"),
]

# Accessories, each drawn into one slot of the rig.
ACCESSORY_SLOT = {
    "collar_bell": "neck_acc", "scarf": "neck_acc", "bow_tie": "neck_acc", "heart_collar": "neck_acc",
    "ear_bow": "ear_acc", "star_clip": "ear_acc", "blossom": "ear_acc",
    "flower_crown": "head_acc", "crown": "head_acc", "acorn_hat": "head_acc",
    "glasses": "face_acc",
    "tail_bow": "tail_acc", "heart_tip": "tail_acc",
}
