<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>InstrumentNames</name>
    <message>
        <source>アコースティックピアノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ブライトピアノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エレクトリックグランドピアノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ホンキートンクピアノノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エレクトリックピアノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エレクトリックピアノ2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ハープシコード</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クラビネット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チェレスタノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>グロッケンシュピール</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>オルゴール</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヴィブラフォン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>マリンバノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シロフォン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チューブラーベル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ダルシマー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ドローバーオルガン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>パーカッシブオルガン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ロックオルガン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チャーチオルガン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リードオルガン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アコーディオン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ハーモニカ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タンゴアコーディオン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アコースティックギター（ナイロン弦）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アコースティックギター（スチール弦）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ジャズギター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クリーンギター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ミュートギター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>オーバードライブギター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ディストーションギター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ギターハーモニクス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アコースティックベース</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フィンガー・ベース</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ピック・ベース</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フレットレスベース</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スラップベース 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スラップベース 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセベース 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセベース 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヴァイオリン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヴィオラ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チェロ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>コントラバス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>トレモロ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ピッチカート</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ハープ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ティンパニ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ストリングアンサンブル 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ストリングアンサンブル 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセストリングス 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセストリングス 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>声 あ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>声 お</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセヴォイス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>オーケストラヒット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>トランペット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>トロンボーン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チューバ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ミュート トランペット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フレンチ・ホルン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ブラスセクション</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセブラス 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセブラス 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ソプラノサックス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アルトサックス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テナーサックス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>バリトンサックス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>オーボエ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>イングリッシュホルン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファゴット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クラリネット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ピッコロ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フルート</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リコーダー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>パンフルート</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>茶瓶</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>尺八</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>口笛</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>オカリナ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>矩形波</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ノコギリ波</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>カリオペ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チフ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チャランゴ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>声</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フィフスズ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>バス + リード</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファンタジア </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ウォーム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ポリシンセ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クワイア</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ボウ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メタリック</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ハロー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スウィープ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>雨</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サウンドトラック</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クリスタル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アトモスフィア</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ブライトネス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ゴブリン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エコー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サイファイ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シタール</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>バンジョー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>三味線</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>琴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>カリンバ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>バグパイプ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フィドル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シャハナーイ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ティンクルベル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アゴゴ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スチールドラム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ウッドブロック</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>太鼓</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メロディックタム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセドラム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>逆シンバル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ギターフレットノイズ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ブレスノイズ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>海岸</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>鳥の囀り</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>電話</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヘリコプター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拍手</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>銃声</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LanguageSwitch</name>
    <message>
        <source>言語</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自動</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScoreDocument</name>
    <message>
        <source>開く…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上書き保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前を付けて保存…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>ヴェルモラ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テンポ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>再生</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>楽譜データ(ここにメモ帳等から入力したデータを貼り付けてください&#x3000;音程,長さ）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>楽譜データ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考：音程,長さ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考：音程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ソ&#x3000;：79
ファ：77
ミ&#x3000;：76
レ&#x3000;：74
ド&#x3000;：72
シ&#x3000;：71
ラ&#x3000;：69
ソ&#x3000;：67
ファ：65
ミ&#x3000;：64
レ&#x3000;：62
ド&#x3000;：60
シ&#x3000;：59
ラ&#x3000;：57
ソ&#x3000;：55
ファ：53
ミ&#x3000;：52
レ&#x3000;：50
ド&#x3000;：48
休符：0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考：長さ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二分音符：24
四分音符：12
八分音符：6
16分音符：3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
