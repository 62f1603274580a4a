/*
 * Enciphers text to Base64 and back, makes hex digests, and writes an enciphered map to disk.
 * Encrypting runs the cipher and then encodes; decrypting decodes, checks the length and runs the
 * same cipher routine the other way. Cipher failures travel as a result with a reason, which the
 * map writer passes on before it touches the disk.
 */
#include "persistence/Json.h"

#include <openssl/evp.h>

#include <cctype>
#include <filesystem>
#include <memory>

#ifndef HS_AES_KEY
#error "HS_AES_KEY (the default content cipher key) is set by persistence/CMakeLists.txt"
#endif

namespace fs = std::filesystem;

namespace hs::persistence {

const char* CipherConfig::DefaultAesKey() { return HS_AES_KEY; }
// Built during static initialisation, so a static initialiser in another source file must not read
// it; DefaultAesKey returns the literal and has no such limit.
std::string CipherConfig::aesKey = HS_AES_KEY;

namespace json_tools {

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

CipherResult Fail(std::string why) {
    CipherResult r;
    r.error = std::move(why);
    return r;
}

CipherResult Run(const std::string& input, const std::string& key, bool encrypt) {
    // OpenSSL gets only a pointer and reads 32 bytes for AES-256, so a shorter key would be read
    // past its end.
    if (key.size() != 32) return Fail("the cipher key must be 32 bytes, it has " + std::to_string(key.size()));
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return Fail("cannot make a cipher context");
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) != 1)
        return Fail("cannot start the cipher");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);  // PKCS7
    // Padding adds 1 to 16 bytes: 16 bytes of input become 32, and empty input becomes 16. The 32
    // spare bytes cover that.
    std::string out(input.size() + 32, '\0');
    int n = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return Fail("the cipher failed");
    // The last block goes after the n bytes already written. When deciphering, this is where the
    // padding is checked; a wrong key can still pass if its output happens to end in valid
    // padding.
    if (EVP_CipherFinal_ex(ctx.get(), o + n, &tail) != 1)
        return Fail(encrypt ? "the cipher failed" : "wrong key or damaged text (bad padding)");
    out.resize(static_cast<size_t>(n) + static_cast<size_t>(tail));
    CipherResult r;
    r.ok = true;
    r.text = std::move(out);
    return r;
}

bool IsBase64Char(unsigned char c) { return std::isalnum(c) || c == '+' || c == '/'; }

}  // namespace

std::string Cipher::MD5Hex(const std::string& content) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(content.data(), content.size(), digest, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string Cipher::Base64Encode(const std::string& bytes) {
    // EVP_EncodeBlock also writes a closing NUL, hence one byte more: 4 input bytes give 8
    // characters in a 9-byte buffer.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Cipher::Base64Decode(const std::string& text) {
    // Strict standard Base64: whole quartets, padding only at the end.
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    for (size_t i = 0; i < text.size() - pad; ++i)
        if (!IsBase64Char(static_cast<unsigned char>(text[i]))) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" gives n = 3, and taking off pad = 2
    // leaves the single byte "A".
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

CipherResult Cipher::Encrypt(const std::string& content, const std::string& key) {
    CipherResult r = Run(content, key, true);
    if (r.ok) r.text = Base64Encode(r.text);
    return r;
}

CipherResult Cipher::Decrypt(const std::string& base64, const std::string& key) {
    auto bytes = Base64Decode(base64);
    if (!bytes) return Fail("not standard Base64 text");
    // Even empty text enciphers to one full block, so zero bytes cannot be a cipher result.
    if (bytes->empty() || bytes->size() % 16 != 0) return Fail("not a whole number of cipher blocks");
    return Run(*bytes, key, false);
}

}  // namespace json_tools

hs::FileResult AssetsPath::SaveText(const CipherResult& text) {
    if (!text.ok) {
        hs::Log::Error("保存地图失败: " + text.error);
        return hs::FileResult::Fail(text.error);
    }
    std::error_code ec;
    fs::create_directories(Path, ec);
    const std::string file = std::string(Path) + "/test";
    // Creating the folder does not create the file, so a save into a new folder ends here.
    if (!fs::exists(file, ec)) {
        hs::Log::Warning("保存地图失败,地图路径不存在!");
        return hs::FileResult::Fail("no file " + file);
    }
    hs::FileResult r = hs::WriteFileWhole(file, text.text);
    if (r.ok) hs::Log::Info("地图[]保存成功!");
    else hs::Log::Error(r.error);
    return r;
}

}  // namespace hs::persistence
