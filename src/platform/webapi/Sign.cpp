/*
 * Computes the MD5 signature of a text and puts platform return codes into Chinese words. Both
 * translators work alike: each keeps its own constant table and leaves the search to Look.
 */
#include "platform/webapi/Sign.h"

#include <map>

#include "engine/io/Crypto.h"

namespace game {
namespace {

// Returns an owned copy of the table's text. A code without an entry gives the empty string; 150,
// for example, is in neither table.
std::string Look(const std::map<int32_t, std::string_view>& table, int32_t retCode) {
  const auto found = table.find(retCode);
  return found == table.end() ? std::string() : std::string(found->second);
}

}  // namespace

std::string Sign::GetMD5HashString(std::string_view text) { return Crypto::Md5Hex(text); }
// Hashes exactly what it is given, so the caller must already have joined the signed fields and
// the secret in the agreed order.
std::string Sign::CreateSign(std::string_view text) { return GetMD5HashString(text); }

std::string DefaultAccountServerTranslator::Translate(int32_t retCode) const {
  // Built on the first call and shared by all instances. A code may stand here only once, because
  // a map keeps a single entry per key.
  static const std::map<int32_t, std::string_view> table = {
      {0, "成功"},
      {99, "服务器异常"},
      {100, "服务器异常"},
      {101, "签名错误"},
      {102, "clientId不存在"},
      {103, "参数错误"},
      {200, "通行证格式错误"},
      {201, "通行证不存在"},
      {202, "密码错误"},
      {203, "密码强度过低"},
      {300, "无效的用户id"},
      {301, "登录凭证无效"},
      {302, "登录凭证过期"},
      {400, "账号锁定"},
      {401, "账号错误锁定1小时"},
      {402, "账号锁定24小时"},
      {500, "客户端id错误"},
      {501, "客户端安全key错误"},
      {601, "电话号码格式错误"},
      {602, "邮箱格式错误"},
      {603, "验证码错误"},
      {604, "验证码过期"},
      {605, "验证失败"},
      {606, "手机号已被绑定"},
      {607, "身份证号码错误"},
      {809, "帐号重复"},
  };
  return Look(table, retCode);
}

std::string DefaultLoginServerTranslator::Translate(int32_t retCode) const {
  // Kept apart from the account table because the same number can mean something else: 102 is a
  // signature error here but an unknown clientId there. The texts for 202 and 400 are returned
  // with their "{0}" still in place.
  static const std::map<int32_t, std::string_view> table = {
      {0, "成功"},
      {90, "网络链接错误，请稍后重试"},
      {98, "参数错误"},
      {99, "平台服务器异常"},
      {100, "服务器维护"},
      {101, "客户端未授权"},
      {102, "签名错误"},
      {103, "版本号错误"},
      {104, "无效的用户Id"},
      {105, "服务器列表为空"},
      {106, "登录凭证失效"},
      {107, "登录凭证过期"},
      {108, "激活码失效"},
      {109, "激活码已被使用"},
      {110, "激活码错误"},
      {111, "对不起，该账户已被锁定"},
      {112, "未添加大区数据"},
      {113, "已激活同类礼包激活码（礼包不可重复领取）"},
      {200, "通行证格式错误"},
      {201, "通行证不存在"},
      {202, "对不起，密码错误,您还有{0}次机会"},
      {203, "密码强度过低"},
      {204, "账号锁定5五分钟"},
      {205, "账号锁定1小时"},
      {400, "账号已被锁定，请于{0}后重试"},
      {600, "邮箱重复"},
      {601, "电话号码格式错误"},
      {602, "邮箱格式错误"},
      {603, "验证码无效"},
      {604, "验证码过期"},
      {605, "验证码验证失败"},
      {606, "手机号已被占用"},
      {607, "身份证号格式错误"},
      {608, "身份证号已被绑定"},
      {609, "该电话号码未绑定账号"},
      {610, "该邮箱绑定未账号"},
      {611, "账号格式错误"},
      {612, "验证码获取失败"},
      {613, "身份认证失败"},
      {614, "已绑定手机号，请联系客服"},
      {615, "已绑定qq号,请联系客服"},
      {802, "该账号已使用过同类激活码"},
      {805, "未检测到激活码"},
      {806, "提交失败，请稍后重试"},
      {807, "删除信息失败"},
      {808, "获取问题详情失败"},
      {809, "账号重复"},
      {810, "身份证号未绑定"},
  };
  return Look(table, retCode);
}

}  // namespace game
