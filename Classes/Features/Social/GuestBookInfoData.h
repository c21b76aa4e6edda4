// GuestBookInfoData: one guest-book entry, and the page exchange that both guest-book windows use to fetch entries.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CMessage;
class PlayerInfo;

/** One entry; a new record holds zeros and empty texts. Owned by the window that holds it. */
class GuestBookInfoData {
public:
    GuestBookInfoData() = default;
    virtual ~GuestBookInfoData() = default;

    virtual int getGbid() const { return _gbid; }
    virtual void setGbid(int v) { _gbid = v; }
    virtual int getPuid() const { return _puid; }
    virtual void setPuid(int v) { _puid = v; }
    /** 0 public; any other value private. */
    virtual int getView() const { return _view; }
    virtual void setView(int v) { _view = v; }
    virtual std::string getContent() const { return _content; }
    virtual void setContent(const std::string& v) { _content = v; }
    virtual int getCreattime() const { return _creattime; }
    virtual void setCreattime(int v) { _creattime = v; }
    virtual int getGender() const { return _gender; }
    virtual void setGender(int v) { _gender = v; }
    virtual int getImageid() const { return _imageid; }
    virtual void setImageid(int v) { _imageid = v; }
    virtual int getUserexp() const { return _userexp; }
    virtual void setUserexp(int v) { _userexp = v; }
    virtual int getViplevel() const { return _viplevel; }
    virtual void setViplevel(int v) { _viplevel = v; }
    virtual std::string getUsername() const { return _username; }
    virtual void setUsername(const std::string& v) { _username = v; }

private:
    int _gbid = 0;
    int _puid = 0;
    int _view = 0;
    std::string _content;
    int _creattime = 0;
    int _gender = 0;
    int _imageid = 0;
    int _userexp = 0;
    int _viplevel = 0;
    std::string _username;
};

/** One page as the server answered it. */
struct GuestBookPage {
    /** The view filter the reply repeats; -1 when the reply is too short to hold it. */
    int filter = -1;
    std::vector<std::unique_ptr<GuestBookInfoData>> entries;
};

/** The page exchange: request 326933, reply 392213. */
namespace guest_book {

constexpr int kPageRequest = 326933;
constexpr int kPageReply = 392213;
constexpr int kPageSize = 20;
/** View filters of a page request. */
constexpr int kEveryEntry = 0;
constexpr int kPrivateOnly = 1;

/** A new request frame [own uid, owner, filter, offset, 0, 20], for a MessageRequest to send. */
CMessage* pageRequest(int owner, int filter, int offset);

/**
 * The reply body after the frame header: [u32 skipped][u32 filter][u32 n][u32 n][n bytes of
 * GUEST::mGuestBook]. Entries in the order received, content and name Base64-decoded (a text
 * that is not Base64 shows empty); a block that does not fit, disagrees or does not parse gives
 * no entries, the filter word still read.
 */
GuestBookPage readPage(CMessage& reply);

/** The list row height for an entry: 72 for the loading row (null), else 72 plus the height of
 *  its content wrapped at 817 in the system font at 17, both scaled and cut to whole units. */
float rowHeight(const GuestBookInfoData* entry);

/** The profile exchange of another player's book: request 326703 [own uid, target], reply 391981. */
constexpr int kProfileRequest = 326703;
constexpr int kProfileReply = 391981;

/** A new request frame [own uid, target]. */
CMessage* profileRequest(int target);

/**
 * The reply body after the frame header: [u32 skipped][u32 tamed][block of LOADING::mUserInfo]
 * [block of GUILD::mPlayerGuildType]. The player's fields go into `profile` only from a block
 * that parses whole, the kingdom's likewise from its own block; names are Base64-decoded (empty
 * when they are not Base64), the invitation code kept as sent. Returns the tamed count, 0 when
 * the reply is too short to hold it.
 */
int readProfile(CMessage& reply, PlayerInfo& profile);

}  // namespace guest_book
