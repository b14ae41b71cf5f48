#!/usr/bin/env python3
"""Writes demo.json, the devserver's demo data. Deterministic: run it again after editing."""
import json, random, os

rnd = random.Random(20260101)
DAY = 86400
NOW = 1767225600  # 2026-01-01 00:00 UTC

districts = [("2731", "锦江区"), ("2732", "青羊区"), ("2733", "金牛区"), ("2734", "武侯区"),
             ("2735", "成华区"), ("2736", "高新区"), ("2737", "天府新区"), ("2738", "双流区")]
cities = [
    {"cityid": "273", "cityname": "成都市", "LetterOrder": "C",
     "districts": [{"cityid": d, "cityname": n} for d, n in districts]},
    {"cityid": "1", "cityname": "北京市", "LetterOrder": "B", "districts": []},
    {"cityid": "2", "cityname": "上海市", "LetterOrder": "S", "districts": []},
    {"cityid": "76", "cityname": "重庆市", "LetterOrder": "C", "districts": []},
    {"cityid": "187", "cityname": "广州市", "LetterOrder": "G", "districts": []},
    {"cityid": "311", "cityname": "西安市", "LetterOrder": "X", "districts": []},
]

names1 = ["锦城", "天府", "蜀都", "浣花", "望江", "金沙", "青城", "玉林", "芙蓉", "麓湖", "东湖", "桂溪",
          "银杏", "翠湖", "熊猫", "宽窄", "龙泉", "江安", "府河", "南河"]
names2 = ["华府", "公馆", "雅苑", "国际", "壹号", "花园", "名城", "中心", "湾", "御府"]
cats = [(1, "住宅"), (2, "商铺"), (3, "公寓")]
points = ["地铁口200米，通勤便利", "名校学区，教育资源丰富", "大型城市公园环绕", "精装交付，拎包入住",
          "商业综合体配套", "低密度洋房社区", "滨河景观，视野开阔", "总价低，首付少"]

buildings = []
for i in range(1, 33):
    d = districts[(i - 1) % len(districts)]
    cat = cats[(i - 1) % 3]
    name = names1[(i * 7) % len(names1)] + names2[i % len(names2)]
    if i in (5, 17):
        name += "二期"
    price = 0 if i % 11 == 0 else 9000 + (i * 731) % 16000
    if i % 2 == 0:
        pricenew = round(0.005 + (i % 5) * 0.004, 3)   # a rate
    else:
        pricenew = 3000 + (i % 6) * 1500               # yuan
    commission = pricenew   # the rule's figures are plain numbers; the app adds the units
    lat = round(30.5728 + rnd.uniform(-0.12, 0.12), 6)
    lng = round(104.0668 + rnd.uniform(-0.14, 0.14), 6)
    types = []
    for c in range(1 + i % 2):
        ht = []
        for t in range(2 + (i + c) % 3):
            tid = i * 100 + c * 10 + t
            rooms = 1 + (t + c) % 4
            ht.append({"tid": str(tid), "timg": "/upload/type/%d.png" % tid,
                       "typecode": "%s户型" % "ABCDE"[t],
                       "tname": "%d室%d厅%d卫" % (rooms, 1 + t % 2, 1 + (rooms > 2)),
                       "tarea": 45 + rooms * 22 + t * 3})
        types.append({"cname": ["住宅", "洋房", "商铺"][c % 3] if cat[0] != 2 else "商铺", "housetypes": ht})
    news = []
    for n in range(3 + i % 4):
        nid = i * 10 + n
        news.append({"nid": str(nid), "ntitle": "%s%s" % (name, ["开盘在即", "样板间开放", "工程进度播报", "加推新房源", "限时优惠活动", "交房通知"][n % 6]),
                     "ncontent": "%s近日迎来新进展，欢迎经纪人带客户前来参观。" % name,
                     "npublishedtime": "2025-%02d-%02d" % (12 - n, 1 + (i + n) % 27),
                     "nimg": "/upload/news/%d.jpg" % nid})
    expdate = -1 if i % 4 == 0 else NOW + (10 + i * 3) * DAY
    buildings.append({
        "sid": i, "houseid": str(1000 + i), "housename": name, "districtid": d[0], "category": cat[0],
        "price": price, "pricenew": pricenew, "isnew": 1 if i % 3 == 0 else 0,
        "distribution": i % 5 != 0, "expdate": expdate,
        "imgurl": "/upload/house/%d.jpg" % i,
        "pictures": ["/upload/house/%d.jpg" % i] + ["/upload/house/%d-%d.jpg" % (i, p) for p in range(1, 1 + i % 4)],
        "address": "成都市%s%s路%d号" % (d[1], names1[i % len(names1)], 10 + i * 3),
        "telephone": "028-8%03d%04d" % (i, 1000 + i * 37),
        "averageprice": price,
        "openingdate": "2026-%02d-%02d" % (1 + i % 12, 1 + i % 27),
        "deliverydate": "2028-%02d-30" % (1 + (i * 5) % 12),
        "housesellingpoint": "；".join(points[(i + k) % len(points)] for k in range(3)),
        "coordinate": {"latitude": lat, "longitude": lng},
        "activityrule": {"commission": commission, "guidereward": 100 + (i % 4) * 100,
                         "velmocoupon": "维墨券%d元" % (50 * (1 + i % 3)), "isguide": 1 if i % 2 else 0,
                         "datestart": "2025-12-01", "dateend": "2026-%02d-28" % (1 + i % 12),
                         "dealprotect": 30 + i % 3 * 15, "guideprotect": 7 + i % 3 * 7},
        "ruletext": "1. 推荐客户须在带看前报备；\n2. 报备有效期%d天；\n3. 成交后按合同结佣。" % (7 + i % 3 * 7),
        "intentioncustomer": 20 + i * 3, "brokernum": 5 + i * 2,
        "housecategory": types, "news": news,
    })

# Buildings with gaps, so the screens meet what a real server leaves out: each lacks one thing.
def gap_building(sid, name, drop, **change):
    b = json.loads(json.dumps(buildings[(sid - 1) % 8]))
    b.update({"sid": sid, "houseid": str(1000 + sid), "housename": name, "isnew": 0})
    for n in b["news"]:
        n["nid"] = "%d%s" % (sid, n["nid"])
    for c in b["housecategory"]:
        for t in c["housetypes"]:
            t["tid"] = "%d%s" % (sid, t["tid"])
    for k in drop:
        b.pop(k, None)
    b.update(change)
    return b

gaps = [
    gap_building(33, "无动态小区", ["news"], news=[]),
    gap_building(34, "无户型小区", ["housecategory"]),
    gap_building(35, "无坐标小区", [], coordinate=None),
    gap_building(36, "无图片小区", ["pictures"], imgurl=""),
    gap_building(37, "无规则小区", ["activityrule"]),
    gap_building(38, "无计数小区", ["intentioncustomer", "brokernum", "averageprice", "deliverydate"]),
    gap_building(39, "网图小区", [], imgurl="{server}/upload/house/39.jpg", price=0, averageprice=0),
]
buildings += gaps

brokers = [
    {"id": 1, "phone": "13800138000", "password": "qorv2026", "name": "王晓明", "nickname": "晓明看房",
     "headimg": "/upload/avatar/1.jpg", "city": "成都市", "cityid": "273", "sex": 1,
     "declaration": "专注成都新房五年，真诚服务每一位客户。", "servicetel": "400-820-8820", "markCode": "QV138000",
     "guidenum": 26},
    {"id": 2, "phone": "13900139000", "password": "qorv2026", "name": "李芳", "nickname": "芳姐说房",
     "headimg": "/upload/avatar/2.jpg", "city": "成都市", "cityid": "273", "sex": 2,
     "declaration": "高新区、天府新区楼盘随时约看。", "servicetel": "400-820-8820", "markCode": "QV139000",
     "guidenum": 3},
    # profile with empty and missing fields
    {"id": 3, "phone": "13700137000", "password": "qorv2026", "name": "", "headimg": "", "city": "",
     "servicetel": "400-820-8820", "markCode": "QV137000"},
]

surn = "张王李赵刘陈杨黄周吴徐孙马朱胡郭何林罗高"
given = ["伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛", "明", "超", "秀英", "霞", "平"]
clients = []
for c in range(1, 47):
    broker = 1 if c <= 42 else 2
    recs = []
    nrec = 0 if c % 7 == 0 else 1 + c % 3
    used = set()
    for r in range(nrec):
        sid = 1 + (c * 5 + r * 11) % 32
        if sid in used:
            continue
        used.add(sid)
        status = 1 + (c + r) % 5
        ups = []
        base = NOW - (60 - c) * DAY + r * 3600
        labels = ["客户已推荐", "客户已到访", "客户已排号", "客户已认购", "客户已签约"]
        for s in range(status):
            ups.append({"updatedetail": labels[s], "updatetime": base + s * 2 * DAY})
        recs.append({"sid": sid, "curstatus": status if (c + r) % 9 else 6 + r % 2,
                     "iscommission": 1 if status == 5 and c % 2 == 0 else 0,
                     "expiredhouse": 1 if sid % 4 == 0 and c % 5 == 0 else 0,
                     "expiredrecmd": 1 if c % 13 == 0 else 0,
                     "unavabrecmd": 3 if c % 17 == 0 else 0,
                     "isverify": c % 2, "updates": ups})
    clients.append({"id": c, "broker": broker,
                    "name": surn[c % len(surn)] + given[(c * 3) % len(given)],
                    "phone": "13%d%08d" % (1 + c % 9, 10000000 + c * 7919 % 89999999),
                    "sex": 1 + c % 2, "housetype": [0, 1, 2, 3, 4, 9][c % 6],
                    "budgetmin": 50 + (c % 5) * 30, "budgetmax": 120 + (c % 5) * 60,
                    # The wished floor area in square metres, as the client form takes it.
                    "area": str(60 + (c * 7) % 9 * 15),
                    "created": NOW - (90 - c) * DAY, "recommendations": recs})

incomes = []
for n in range(1, 25):
    state = [0, 0, 1, 2, 3, 0][n % 6]
    cl = clients[(n * 3) % 42]
    incomes.append({"id": n, "broker": 1, "cname": cl["name"], "hname": buildings[(n * 5) % 32]["housename"],
                    "incometype": 1 if n % 3 else 2, "incomedate": NOW - n * 4 * DAY,
                    "commission": [200.00, 500.00, 3000.00, 12500.50, 888.88, 100.10][n % 6],
                    "transferstate": state})
incomes.append({"id": 25, "broker": 2, "cname": "赵敏", "hname": buildings[3]["housename"], "incometype": 1,
                "incomedate": NOW - 3 * DAY, "commission": 300.00, "transferstate": 0})

transfers = [
    {"broker": 1, "bankname": "中国银行", "tailnum": "6677", "sum": 3000.00, "transferdate": NOW - 20 * DAY, "transferstate": 1},
    {"broker": 1, "bankname": "中国银行", "tailnum": "6677", "sum": 12500.50, "transferdate": NOW - 12 * DAY, "transferstate": 2},
    {"broker": 1, "bankname": "中国银行", "tailnum": "6677", "sum": 888.88, "transferdate": NOW - 5 * DAY, "transferstate": 3},
]
cards = [{"broker": 1, "bank": "000003", "bankcard": "6217850800012346677", "name": "王晓明"}]
banks = {"000001": "中国工商银行", "000002": "中国建设银行", "000003": "中国银行", "000004": "中国农业银行",
         "000005": "中国交通银行", "000006": "中国民生银行", "000007": "中国招商银行", "000008": "中国光大银行",
         "000009": "中国浦发银行", "000010": "中国深圳发展银行"}

activities = []
for a in range(1, 9):
    b = buildings[(a * 3) % 32]
    activities.append({"aid": a, "sid": b["sid"], "hid": b["houseid"], "hname": b["housename"],
                       "reward": "%d元" % (20 * a), "img": "/upload/activity/%d.jpg" % a,
                       "open": a <= 6, "title": "分享%s赢现金" % b["housename"],
                       "rule": "1. 分享活动页面到社交平台；\n2. 好友浏览满%d次即可领取奖励；\n3. 每人限领一次。" % (10 * a)})
shares = [
    {"broker": 1, "aid": 1, "sharingtype": 3, "pageviews": 56, "claimed": True},
    {"broker": 1, "aid": 2, "sharingtype": 4, "pageviews": 12, "claimed": False},
    {"broker": 1, "aid": 7, "sharingtype": 1, "pageviews": 103, "claimed": True},
    {"broker": 1, "aid": 4, "sharingtype": 6, "pageviews": 3, "claimed": False},
    {"broker": 2, "aid": 1, "sharingtype": 3, "pageviews": 8, "claimed": False},
]
nick = ["金牌经纪人老张", "晓明看房", "芳姐说房", "蓉城置业顾问", "天府小刘", "安家小陈", "成都房产达人", "川西好房",
        "锦江阿杰", "新房专家", "高新区小吴", "房小蜜"]
rankings = []
for t in (1, 2):
    for k, n in enumerate(nick):
        rankings.append({"type": t, "nickname": n, "headimg": "/upload/avatar/r%d.jpg" % (k + 1),
                         "num": (150 - k * 11) if t == 1 else (90 - k * 7 + (k % 3))})
messages = []
for m in range(1, 13):
    kind = 1 if m % 2 else 2
    messages.append({"mtype": kind, "Title": ["新楼盘上线", "佣金政策调整", "系统维护通知"][m % 3] if kind == 1 else ["客户状态更新", "客户已到访", "客户已认购"][m % 3],
                     "Content": "尊敬的经纪人，%s，详情请查看。" % ("平台有新的动态" if kind == 1 else "您推荐的客户有新的进展"),
                     "CreateTime": "2025-12-%02dT%02d:%02d:%02d" % (1 + m * 2, 8 + m % 10, (m * 7) % 60, (m * 13) % 60)})
collections = [{"broker": 1, "sid": s} for s in (1, 2, 3, 6, 8, 11)]

seed = {"updateapp": {"version": "1.0.15.2", "url": "http://127.0.0.1/download/qorvagent", "constraint": 0},
        "cities": cities, "buildings": buildings, "brokers": brokers, "clients": clients,
        "incomes": incomes, "transfers": transfers, "cards": cards, "banks": banks,
        "activities": activities, "shares": shares, "rankings": rankings, "messages": messages,
        "collections": collections}
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "demo.json"), "w", encoding="utf-8") as f:
    json.dump(seed, f, ensure_ascii=False, indent=1)
    f.write("\n")

# A small seed for the property tests: 14 buildings (a full page and a short one), the gap
# buildings among them, the demo brokers, no clients.
small = dict(seed)
small["buildings"] = buildings[:7] + gaps
small["clients"] = []
small["incomes"] = []
small["activities"] = []
small["shares"] = []
small["collections"] = [{"broker": 1, "sid": s} for s in (1, 2, 35)]
with open(os.path.join(here, "property_test.json"), "w", encoding="utf-8") as f:
    json.dump(small, f, ensure_ascii=False, indent=1)
    f.write("\n")
