#include "tests/standin/StandInTls.h"

namespace {

const char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBozCCAUmgAwIBAgICEAAwCgYIKoZIzj0EAwIwHzEdMBsGA1UEAwwUVGF2cml4
IHRlc3Qgc3RhbmQtaW4wIBcNMjAwMTAxMDAwMDAwWhgPMjEyMDAxMDEwMDAwMDBa
MB8xHTAbBgNVBAMMFFRhdnJpeCB0ZXN0IHN0YW5kLWluMFkwEwYHKoZIzj0CAQYI
KoZIzj0DAQcDQgAEPFYWK7dspQAMePXKSWyR0qsDPLRXThoy0UzlxfB161rs7XRZ
80eXiqO/MRC3Y4Oc++4RM1Hl/VvNHXNNl6idsqNzMHEwGgYDVR0RBBMwEYcEfwAA
AYIJbG9jYWxob3N0MA8GA1UdEwEB/wQFMAMBAf8wDgYDVR0PAQH/BAQDAgKEMBMG
A1UdJQQMMAoGCCsGAQUFBwMBMB0GA1UdDgQWBBRFLldCfr5ptQCzh0oVBiKbszVe
tjAKBggqhkjOPQQDAgNIADBFAiBSSHQxnzJ6+B+OikVxrAa9W6DXaZkBpxl/4Ucg
qtjE1wIhALPr028VZEhESTGw4cftlRbXzk7kAmOEaUTjxvA9Afy5
-----END CERTIFICATE-----
)";

// A key for tests only: it guards nothing but connections to 127.0.0.1 inside a test.
const char kPrivateKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgHQYCggU3tYAN6dm1
in1gb/VZxTIWEEvhuJ/0jv06sjKhRANCAAQ8VhYrt2ylAAx49cpJbJHSqwM8tFdO
GjLRTOXF8HXrWuztdFnzR5eKo78xELdjg5z77hEzUeX9W80dc02XqJ2y
-----END PRIVATE KEY-----
)";

} // namespace

QSslCertificate StandInCertificate()
{
    return QSslCertificate(QByteArray(kCertificate), QSsl::Pem);
}

QSslKey StandInPrivateKey()
{
    return QSslKey(QByteArray(kPrivateKey), QSsl::Ec, QSsl::Pem);
}

TTrustStandIns::TTrustStandIns() : FSaved(QSslConfiguration::defaultConfiguration())
{
    QSslConfiguration trusting = FSaved;
    trusting.addCaCertificate(StandInCertificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
}

TTrustStandIns::~TTrustStandIns()
{
    QSslConfiguration::setDefaultConfiguration(FSaved);
}
