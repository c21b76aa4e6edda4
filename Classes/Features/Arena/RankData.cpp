// RankData: reply rows into records.
#include "Features/Arena/RankData.h"

#include "Foundation/ZBase64.h"

#include "user_function.pb.h"
#include "user_guild.pb.h"

// Turns ranking rows of the server's protobuf messages into plain records, with names decoded from
// Base64, so that drawing code needs neither the message types nor the decoder.
QualifyData QualifyData::fromRow(const FUNCTION::mUserRankData_userRank& row) {
    QualifyData d;
    d.imageid = row.imageid();
    d.level = row.userexp();
    d.gender = row.gender();
    d.viplevel = row.viplevel();
    // Names that are not Base64 show whatever the decoder makes of them.
    d.username = ZBase64::DecodeText(row.username());
    d.guidname = ZBase64::DecodeText(row.guidname());
    d.guid = row.guid();
    d.rvalue = row.rvalue();
    d.rsort = row.rsort();
    d.ruid = row.ruid();
    d.userexp = row.userexp();
    d.gsymbol = row.gsymbol();
    return d;
}

KingDomSt KingDomSt::fromRow(const GUILD::mKingdomRankData_kingdomRank& row, int type) {
    KingDomSt k;
    k.guid = row.guid();
    k.rsort = row.rsort();
    // Type 2 values arrive as tenfold amounts and are cut to whole units: 1239 becomes 123, the
    // remainder being dropped. Other types pass unchanged.
    k.rvalue = type == 2 ? row.rvalue() / 10 : row.rvalue();
    k.gname = ZBase64::DecodeText(row.gname());
    k.gsymbol = row.gsymbol();
    k.gexp = row.gexp();
    k.gmaxuser = row.gmaxuser();
    k.nowuser = row.nowuser();
    k.kinguid = row.kinguid();
    k.kingname = ZBase64::DecodeText(row.kingname());
    // Kept with the record because kingdomValue chooses the caption by it.
    k.type = type;
    return k;
}
