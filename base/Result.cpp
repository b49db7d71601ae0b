#include "base/Result.h"

namespace lumio {

QString errorText(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::BadInput:
        return QStringLiteral("服务器不接受这次查询,请检查输入的内容");
    case ErrorKind::DataMissing:
        return QStringLiteral("服务器上没有所需的数据,请稍后再试");
    case ErrorKind::ServerUnreachable:
        return QStringLiteral("连接服务器失败,请检测您的网络或稍后再试");
    case ErrorKind::ServerError:
        break;
    }
    return QStringLiteral("服务器出错,请稍后再试");
}

QString errorKindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::BadInput:
        return QStringLiteral("bad-input");
    case ErrorKind::DataMissing:
        return QStringLiteral("data-missing");
    case ErrorKind::ServerUnreachable:
        return QStringLiteral("server-unreachable");
    case ErrorKind::ServerError:
        break;
    }
    return QStringLiteral("server-error");
}

} // namespace lumio
