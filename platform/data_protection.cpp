#include "platform/data_protection.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace
{
constexpr std::size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;
constexpr CStringView kKeyFile = u"data-protection.key";

using CCipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

bool ReadKey(const std::string& path, CByteArray& key)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    key.resize(kKeySize);
    const bool complete = ::read(file, key.data(), kKeySize) == static_cast<ssize_t>(kKeySize);
    ::close(file);
    return complete;
}

/// The user's key, made on first use. Only the user may read its file.
std::optional<CByteArray> GetKey()
{
    const CString folder = GetSettingsDirectory();
    const std::string path = ToNativePath(folder + CString(kKeyFile));
    CByteArray key;
    if (ReadKey(path, key))
        return key;
    key.resize(kKeySize);
    if (!CreateFolder(folder) || RAND_bytes(key.data(), kKeySize) != 1)
        return std::nullopt;
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        return ReadKey(path, key) ? std::optional(key) : std::nullopt; // another process was first
    const bool written = ::write(file, key.data(), kKeySize) == static_cast<ssize_t>(kKeySize);
    ::close(file);
    return written ? std::optional(key) : std::nullopt;
}
} // namespace

CByteArray ProtectData(CByteView plain)
{
    const std::optional<CByteArray> key = GetKey();
    CCipher cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    CByteArray out(kNonceSize + plain.size() + kTagSize);
    int length = 0;
    if (!key || !cipher || RAND_bytes(out.data(), kNonceSize) != 1 ||
        EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, key->data(), out.data()) != 1 ||
        EVP_EncryptUpdate(cipher.get(), out.data() + kNonceSize, &length, plain.data(),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.get(), out.data() + kNonceSize + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + kNonceSize + plain.size()) != 1)
        return {};
    return out;
}

std::optional<CByteArray> UnprotectData(CByteView protectedData)
{
    if (protectedData.size() < kNonceSize + kTagSize)
        return std::nullopt;
    const std::optional<CByteArray> key = GetKey();
    CCipher cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const std::size_t size = protectedData.size() - kNonceSize - kTagSize;
    CByteArray plain(size);
    CByteArray tag(protectedData.end() - kTagSize, protectedData.end());
    int length = 0;
    if (!key || !cipher ||
        EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, key->data(), protectedData.data()) != 1 ||
        EVP_DecryptUpdate(cipher.get(), plain.data(), &length, protectedData.data() + kNonceSize,
                          static_cast<int>(size)) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(cipher.get(), plain.data() + length, &length) != 1)
        return std::nullopt;
    return plain;
}
