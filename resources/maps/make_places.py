#!/usr/bin/env python3
"""Writes places.json: the small offline map of the demo city that the map kit stand-in answers
from (districts, streets and places for the subway and the six surroundings categories).

Coordinates are BD-09, like everything the map kit reports. The places lie on a grid over the
city so that a nearby search around any demo building finds some. Run it again after changing
the lists; the output is deterministic."""
import json
import os
import random

rnd = random.Random(20260613)

CITY = "成都市"
BOUNDS = {"south": 30.45, "north": 30.69, "west": 103.93, "east": 104.20}

DISTRICTS = [
    ("锦江区", 30.6480, 104.0890), ("青羊区", 30.6790, 104.0560), ("金牛区", 30.6920, 104.0510),
    ("武侯区", 30.6420, 104.0430), ("成华区", 30.6600, 104.1030), ("高新区", 30.5800, 104.0650),
    ("双流区", 30.5750, 103.9300), ("天府新区", 30.4950, 104.0700), ("龙泉驿区", 30.5600, 104.2000),
]

STREETS = ["人民南路", "天府大道", "蜀都大道", "红星路", "春熙路", "科华北路", "一环路", "二环路",
           "益州大道", "剑南大道", "府城大道", "锦城大道", "芳草街", "玉林路", "建设路", "双楠路"]

CATEGORIES = {
    "地铁": ["地铁{n}号线{s}站"],
    "超市": ["{s}超市", "{s}便利店", "{s}生活超市"],
    "公交": ["{s}公交站", "{s}东公交站", "{s}路口公交站"],
    "医院": ["{s}社区医院", "{s}诊所", "{s}中医院"],
    "学校": ["{s}小学", "{s}中学", "{s}幼儿园"],
    "银行": ["{s}支行", "{s}储蓄所", "{s}自助银行"],
    "餐饮": ["{s}火锅", "{s}串串", "{s}小吃", "{s}茶楼"],
}

STEP = 0.018  # about 2 km between neighbouring grid points


def grid():
    lat = BOUNDS["south"]
    while lat <= BOUNDS["north"] + 1e-9:
        lng = BOUNDS["west"]
        while lng <= BOUNDS["east"] + 1e-9:
            yield lat, lng
            lng += STEP
        lat += STEP


def main():
    places = []
    streets = []
    for i, name in enumerate(STREETS):
        lat = round(rnd.uniform(BOUNDS["south"], BOUNDS["north"]), 6)
        lng = round(rnd.uniform(BOUNDS["west"], BOUNDS["east"]), 6)
        streets.append({"name": name, "latitude": lat, "longitude": lng})
    for keyword, patterns in CATEGORIES.items():
        for n, (lat, lng) in enumerate(grid()):
            street = STREETS[(n * 7 + len(keyword)) % len(STREETS)]
            pattern = patterns[n % len(patterns)]
            name = pattern.format(s=street, n=1 + n % 10)
            plat = round(lat + rnd.uniform(-0.006, 0.006), 6)
            plng = round(lng + rnd.uniform(-0.006, 0.006), 6)
            places.append({"keyword": keyword, "name": name,
                           "address": "%s%d号" % (street, 1 + rnd.randrange(300)),
                           "latitude": plat, "longitude": plng})
    data = {
        "city": CITY,
        "bounds": BOUNDS,
        "districts": [{"name": n, "latitude": a, "longitude": b} for n, a, b in DISTRICTS],
        "streets": streets,
        "places": places,
    }
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "places.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=0, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main()
